/*
 * Checks the requested clip name, makes one cast, then stages and renders the chosen clips in
 * clipNames order. films picks the stage function for a name and render passes each resulting film
 * to the video maker, so a new clip needs both an entry in clipNames and a branch in films. A clip
 * that cannot be staged or written lowers the exit status without ending the run.
 */
#include "Tamboro/Tools/Clips/MotionClips.hpp"

#include <iostream>
#include <stdexcept>

#include "Tamboro/Tools/DemoCast/VideoCast.hpp"

namespace plumi::MotionClips {

namespace fs = std::filesystem;

int exportClips(const fs::path& folder, const std::optional<std::string>& only, const Options& options) {
    std::ostream& err = options.err ? *options.err : std::cerr;
    // Tested before the folder and the cast are made, so a mistyped name leaves nothing on disk.
    if (only) {
        bool known = false;
        for (const char* name : clipNames) known = known || *only == name;
        if (!known) {
            err << "unknown clip \"" << *only << "\"; the clips are:";
            for (const char* name : clipNames) err << ' ' << name;
            err << '\n' << std::flush;
            return 2;
        }
    }
    std::error_code ignored;
    fs::create_directories(folder, ignored);  // a failure shows in every clip's line
    // Optional so that it can be filled inside the try and still outlive it; the clips all share
    // it.
    std::optional<VideoCast> cast;
    try {
        cast.emplace(VideoCast::make());
    } catch (const std::runtime_error& error) {
        err << error.what() << '\n' << std::flush;
        return 1;
    }
    bool written = true;
    for (const char* name : clipNames) {
        if (only && *only != name) continue;
        try {
            // render stands left of && so that later films are still rendered after one has
            // failed.
            for (const Film& film : films(name, *cast, options.dark))
                written = render(film, folder, options) && written;
        } catch (const std::runtime_error& error) {
            // A clip whose scratch folders cannot be made is skipped; the others still run.
            err << "could not stage " << name << ": " << error.what() << '\n' << std::flush;
            written = false;
        }
    }
    return written ? 0 : 1;
}

std::vector<Film> films(std::string_view clip, VideoCast& cast, bool dark) {
    if (clip == "nudge") return nudge(cast.hero, dark);
    if (clip == "options") return arrivalFeels(cast.hero, dark);
    if (clip == "handoff") return handOff(cast, dark);
    if (clip == "break-end") return breakEnd(cast, dark);
    if (clip == "toasts") return toasts(cast.hero, dark);
    if (clip == "snooze") return snooze(cast, dark);
    return {};
}

bool render(const Film& film, const fs::path& folder, const Options& options) {
    return VideoMaker::render(film.view, film.size, fps, film.duration, folder / film.file, *film.state, options.video)
        .written;
}

}  // namespace plumi::MotionClips
