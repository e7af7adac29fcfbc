#pragma once

// Counts this program's operator new calls on a thread while it asks to.
// It replaces the program's operator new: include it in one file of a test
// executable only. The drawing library's own mallocs are not ours to count.
// The sanitizers bring their own operator new, so under them nothing is
// replaced (and the view kit keeps no room of its own, for them to see
// each use).

#include <cstdint>
#include <cstdlib>
#include <new>

#include "Support/Sanitizers.hpp"

namespace testsupport {
inline thread_local bool countingNews = false;
inline thread_local std::uint64_t newsCounted = 0;
}  // namespace testsupport

#if !TAMBORO_TESTS_SANITIZED
// Not inlined: the compiler would take the free inside for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (testsupport::countingNews) ++testsupport::newsCounted;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif
