#include "Platform/Shell/FreedMemory.hpp"

#include <glib.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "Platform/GlyphCaches.hpp"
#include "Platform/Shell/MainLoopSource.hpp"
#include "Platform/View/ViewMemory.hpp"

namespace plumi::platform {

namespace {

int returns = 0;

// The one waiting return; the process's own, as the allocator is.
MainLoopSource& waiting() {
    static MainLoopSource source;
    return source;
}

}  // namespace

void returnFreedMemorySoon(double seconds) {
    GSource* source = g_timeout_source_new(timeoutMilliseconds(seconds));
    g_source_set_callback(
        source,
        +[](gpointer) -> gboolean {
            // The glyphs of the fonts the closed windows set their texts in
            // are the most of what they leave behind.
            dropUnusedGlyphCaches();
            viewmemory::releaseKept();
#ifdef __GLIBC__
            malloc_trim(0);
#endif
            ++returns;
            return G_SOURCE_REMOVE;
        },
        nullptr, nullptr);
    g_source_attach(source, nullptr);
    // The earlier ask, if it still waits, is dropped for this later one.
    waiting() = MainLoopSource(source);
}

void keepFewAllocatorArenas() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 2);
#endif
}

int freedMemoryReturns() { return returns; }

}  // namespace plumi::platform
