#pragma once

namespace plumi::platform {

// Gives the pages the allocator keeps after frees back to the system, once,
// `seconds` after the last ask, on the main loop. A start and a note leave
// much freed memory behind that an app at rest will not ask for again soon.
// An ask while one waits moves it later: a burst of asks gives it back once.
void returnFreedMemorySoon(double seconds = 1);

// How many times freed memory was given back in this process, for tests.
int freedMemoryReturns();

}  // namespace plumi::platform
