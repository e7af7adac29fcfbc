// What the app at rest holds, broken down: the work a start does without a
// display (the bundled fonts, a typesetter setting the menu-bar text, the
// symbols of the greeting note, the calendar that formats times), then what
// a note leaves once it has gone, as this process's resident memory by kind
// from /proc/self/smaps and the allocator's bytes in use, as counters. Each benchmark file is its own program, so the
// figures hold only what this file's work touched.
// scripts/measure-idle.sh gives the same breakdown for the running app.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "Platform/Canvas.hpp"
#include "Platform/Fonts.hpp"
#include "Platform/GlyphCaches.hpp"
#include "Platform/Resources.hpp"
#include "Platform/Symbols.hpp"
#include "Platform/Typesetter.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "Platform/View/ViewResources.hpp"
#include "PlumiCore/Foundation/LocaleFormat.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"

using namespace plumi;
using namespace plumi::platform;

namespace {

// Resident bytes by kind; a library also counts in its named group.
std::map<std::string, double> residentByKind() {
    // Library groups worth watching, by a part of the file name.
    constexpr std::array<std::pair<std::string_view, std::string_view>, 7> groups{{
        {"librsvg", "lib_rsvg_xml2"},
        {"libxml2", "lib_rsvg_xml2"},
        {"libicu", "lib_icu"},
        {"libgtk-3", "lib_gtk_gdk"},
        {"libgdk-3", "lib_gtk_gdk"},
        {"libpango", "lib_text"},
        {"libharfbuzz", "lib_text"},
    }};
    constexpr std::array<std::string_view, 4> moreText{"libfreetype", "libfontconfig", "libcairo", "libpixman"};
    // Every kind is reported, an untouched one as 0.
    std::map<std::string, double> bytes;
    for (const char* kind : {"total", "heap", "anon", "fonts", "libraries", "executable", "other_files",
                             "lib_rsvg_xml2", "lib_icu", "lib_gtk_gdk", "lib_text"})
        bytes[kind] = 0;
    // The running executable by its own path: this benchmark also runs
    // inside the joint benchmark executable.
    std::error_code ignored;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ignored).string();
    std::ifstream smaps("/proc/self/smaps");
    std::string line, name;
    while (std::getline(smaps, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "Rss:") {
            double kb = 0;
            fields >> kb;
            const double b = kb * 1024;
            bytes["total"] += b;
            const bool library = name.find(".so") != std::string::npos;
            if (name == "[heap]") bytes["heap"] += b;
            else if (name.empty() || name.starts_with("[anon") || name.starts_with("[stack")) bytes["anon"] += b;
            else if (name.ends_with(".ttf") || name.ends_with(".otf") || name.find("fontconfig") != std::string::npos)
                bytes["fonts"] += b;
            else if (library) bytes["libraries"] += b;
            else if (!self.empty() && name == self) bytes["executable"] += b;
            else bytes["other_files"] += b;
            if (!library) continue;
            for (const auto& [part, group] : groups)
                if (name.find(part) != std::string::npos) bytes[std::string(group)] += b;
            for (const std::string_view part : moreText)
                if (name.find(part) != std::string::npos) bytes["lib_text"] += b;
            continue;
        }
        // A mapping's line starts with its address range ("7f..-7f.. ").
        if (first.find('-') != std::string::npos && first.back() != ':') {
            std::string permissions, offset, device, inode;
            fields >> permissions >> offset >> device >> inode;
            name.clear();
            std::getline(fields, name);
            const auto from = name.find_first_not_of(' ');
            name = from == std::string::npos ? std::string() : name.substr(from);
        }
    }
    const struct mallinfo2 heap = mallinfo2();
    bytes["malloc_in_use"] = static_cast<double>(heap.uordblks + heap.hblkhd);
    return bytes;
}

void report(benchmark::State& state) {
    for (const auto& [kind, value] : residentByKind())
        state.counters[kind] = benchmark::Counter(value, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

// What a tick asks of the calendar at rest: the day, its start, the week and
// the day key, in the user's zone. Read after the floor and before anything
// formats a time, so `lib_icu` over the floor's is what the asking loaded
// (the calendar reads the zone files itself and leaves ICU's data alone).
void BM_IdleDayQuestions(benchmark::State& state) {
    for (auto _ : state) {
        const Calendar calendar = Calendar::current();
        const Time now = Time::fromUnix(1'765'000'000);
        benchmark::DoNotOptimize(calendar.components(now));
        benchmark::DoNotOptimize(calendar.startOfDay(now));
        benchmark::DoNotOptimize(calendar.weekInterval(now));
        benchmark::DoNotOptimize(DayKey::string(now, calendar));
    }
    report(state);
}

// The start's work that stays with the app at rest: fonts registered, the
// menu-bar text set and drawn, a note's symbols drawn, the time formatted.
void BM_IdleHolds(benchmark::State& state) {
    for (auto _ : state) {
        registerBundledFonts();
        Typesetter typesetter;
        SymbolLibrary symbols(resourcesFolder() / "Symbols");
        const Calendar calendar = Calendar::current();
        const std::string time = LocaleFormat::shortTime(Time::fromUnix(1'765'000'000), calendar);
        Image image(240, 48, 2);
        Canvas canvas(image);
        const TextStyle style{.font = {.family = bodyFamily, .size = 13, .weight = 600}, .tabularFigures = true};
        typesetter.layout("Break in " + time, style).draw(canvas, {4, 4});
        for (const char* name : {"hand.wave.fill", "sparkles", "xmark"})
            if (!symbols.draw(canvas, name, {180, 8, 16, 16}, Color::black()))
                state.SkipWithError("symbols are not installed");
        benchmark::DoNotOptimize(image.surface());
    }
    report(state);
}

// A note drawn with resources of its own (its card's sticker, its title set
// by its own typesetter) while it grows in, its title set at a new scale each
// frame as the spring moves it, then let go the way the notes' desk does once
// the last note has gone, and the freed memory given back the way the app
// gives it (the glyphs of unused fonts first): read after the start's work
// above, so what grows over it is what a note leaves behind.
// `note_drawn_in_use` is the allocator's bytes in use while the note is up,
// `note_left_in_use` once it has gone and the memory went back.
void BM_IdleAfterNote(benchmark::State& state) {
    double drawnInUse = 0;
    double leftInUse = 0;
    for (auto _ : state) {
        {
            ViewResources resources(standingClock());
            Image image = Image::ofPoints({448, 138}, 2);
            Canvas canvas(image);
            StickerSurface surface{Surface::paper, Radius::card, Lift::raised, true, Role::shadow(), false};
            surface.background(2).draw(canvas, {420, 96}, platform::Appearance{}, false);
            const TextStyle title{.font = {.family = bodyFamily, .size = 17, .weight = 700}};
            const auto text = resources.layout({TextRun{.text = "Plumi's up!"}}, title, TextWrap{});
            // A grow-in overshoots a little and settles: 24 frames, each at its own scale.
            for (int frame = 0; frame <= 24; ++frame) {
                const auto kept = canvas.saved();
                const double scale = 0.96 + 0.08 * std::sin(frame / 24.0 * 3.14159);
                canvas.scale(scale, scale);
                text->draw(canvas, {20, 20});
            }
            benchmark::DoNotOptimize(image.surface());
            const struct mallinfo2 heap = mallinfo2();
            drawnInUse = static_cast<double>(heap.uordblks + heap.hblkhd);
        }
        StickerBackground::forgetPictures();
        dropUnusedGlyphCaches();
        malloc_trim(0);
        const struct mallinfo2 heap = mallinfo2();
        leftInUse = static_cast<double>(heap.uordblks + heap.hblkhd);
    }
    report(state);
    for (const auto& [name, value] :
         {std::pair{"note_drawn_in_use", drawnInUse}, std::pair{"note_left_in_use", leftInUse}})
        state.counters[name] = benchmark::Counter(value, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

// The same process with nothing done: the floor the libraries' loading and
// the benchmark's own runtime set.
void BM_IdleFloor(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
    report(state);
}

}  // namespace

// The floor first: it is read before the others have touched anything.
BENCHMARK(BM_IdleFloor)->Iterations(1);
BENCHMARK(BM_IdleDayQuestions)->Iterations(1);
BENCHMARK(BM_IdleHolds)->Iterations(1);
BENCHMARK(BM_IdleAfterNote)->Iterations(1);
