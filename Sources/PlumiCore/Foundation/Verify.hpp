#pragma once

// PLUMI_VERIFY(condition): an invariant the code relies on (an index in
// range, a legal state change, a kept count that equals a recount). A broken
// one stops the program at once, saying where, rather than letting it write
// wrong data on. It stays on in release builds: each check is a compare and
// a branch that is never taken.

#include <cstdio>
#include <cstdlib>

namespace plumi {

[[noreturn, gnu::cold, gnu::noinline]] inline void verifyFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::abort();
}

}  // namespace plumi

#define PLUMI_VERIFY(condition) \
    ((condition) ? static_cast<void>(0) : ::plumi::verifyFailed(#condition, __FILE__, __LINE__))
