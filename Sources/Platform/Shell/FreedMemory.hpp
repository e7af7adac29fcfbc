#pragma once

namespace plumi::platform {

// Gives the pages the allocator keeps after frees back to the system, once,
// `seconds` after the last ask, on the main loop. A start and a note leave
// much freed memory behind that an app at rest will not ask for again soon;
// the glyphs of fonts no text uses any more go first (see GlyphCaches.hpp).
// An ask while one waits moves it later: a burst of asks gives it back once.
void returnFreedMemorySoon(double seconds = 1);

// Caps the allocator's arenas at two. Every thread that allocates would
// otherwise get an arena of its own (up to eight per core), and the app's few
// mostly idle threads each keep one with pages it seldom uses. Call it before
// the app starts its threads; developer modes that draw on many threads do
// not call it.
void keepFewAllocatorArenas();

// How many times freed memory was given back in this process, for tests.
int freedMemoryReturns();

}  // namespace plumi::platform
