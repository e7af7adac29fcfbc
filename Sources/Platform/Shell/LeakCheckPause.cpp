/*
 * Pairs LeakSanitizer's per-thread disable and enable calls, so create and destroy one on the same
 * thread; without AddressSanitizer both bodies are empty.
 */
#include "Platform/Shell/LeakCheckPause.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define TAMBORO_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMBORO_LEAK_CHECK 1
#endif
#endif

#ifdef TAMBORO_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace plumi::platform {

LeakCheckPause::LeakCheckPause() {
#ifdef TAMBORO_LEAK_CHECK
    __lsan_disable();
#endif
}

LeakCheckPause::~LeakCheckPause() {
#ifdef TAMBORO_LEAK_CHECK
    __lsan_enable();
#endif
}

}  // namespace plumi::platform
