#pragma once

// TAMBORO_TESTS_SANITIZED is 1 in a build under AddressSanitizer, whichever
// compiler made it: GCC and Clang announce it in different ways.

#if defined(__SANITIZE_ADDRESS__)
#define TAMBORO_TESTS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMBORO_TESTS_SANITIZED 1
#endif
#endif

#ifndef TAMBORO_TESTS_SANITIZED
#define TAMBORO_TESTS_SANITIZED 0
#endif
