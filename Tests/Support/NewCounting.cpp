// The program's operator new, counting for Support/NewCounting.hpp.

#include "Support/NewCounting.hpp"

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
