#pragma once

// Counts this program's operator new calls on a thread while it asks to.
// The replaced operator new is Support/NewCounting.cpp's: a test executable
// that includes this header builds that file too (Tests/CMakeLists.txt).
// The drawing library's own mallocs are not ours to count. The sanitizers bring their own operator new, so under them
// nothing is replaced (and the view kit keeps no room of its own, for them to see each use).

#include <cstdint>
#include <cstdlib>
#include <new>

#include "Support/Sanitizers.hpp"

namespace testsupport {
inline thread_local bool countingNews = false;
inline thread_local std::uint64_t newsCounted = 0;
}  // namespace testsupport
