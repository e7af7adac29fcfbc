/*
 * Gives the preview tools a temporary data folder and fills it with made-up history. ScratchFolder
 * owns the folder from its making to its removal, and the free functions around it turn failures
 * into problems reported on the StillOutput. seedHistory() writes break records and the mascot's
 * life through its own Storage, so it has to run before a model that should show them is built.
 */
#include "Tamboro/Tools/Previews/ScratchData.hpp"

#include <cstdlib>
#include <stdexcept>

#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/History/BreakRecord.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "PlumiCore/Storage/Storage.hpp"

namespace plumi {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& prefix) {
    // An empty TMPDIR counts as unset; otherwise the pattern would start at the root folder.
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "XXXXXX";
    // mkdtemp replaces the six X's in place, so from here on `pattern` holds the real folder name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("could not make a scratch folder in " + pattern);
    path_ = pattern;
    onSignal_ = std::make_unique<platform::SignalCleanup>(path_);
}

ScratchFolder::~ScratchFolder() {
    if (!removed_) remove();
}

std::optional<std::string> ScratchFolder::remove() {
    // Set before the attempt, so the destructor does not try again even when this one fails.
    removed_ = true;
    std::error_code ec;
    fs::remove_all(path_, ec);
    // Let go only after the removal, so a signal that arrives in the middle still finds its
    // cleanup in place.
    onSignal_.reset();
    if (ec) return ec.message();
    return std::nullopt;
}

void makeOutputFolder(const fs::path& folder, StillOutput& output) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) output.problem("could not make " + folder.string() + ": " + ec.message());
}

std::optional<ScratchFolder> openScratch(const std::string& prefix, StillOutput& output) {
    try {
        // Built inside the optional, because a ScratchFolder can be neither copied nor moved.
        return std::optional<ScratchFolder>(std::in_place, prefix);
    } catch (const std::runtime_error& error) {
        output.problem(error.what());
        return std::nullopt;
    }
}

void removeScratch(ScratchFolder& folder, StillOutput& output) {
    if (const auto failure = folder.remove())
        output.problem("could not remove " + folder.path().string() + ": " + *failure);
}

namespace PreviewRenderer {

namespace {

// A seeded short break of 45 s; a skipped one has no length.
BreakRecord seeded(Time start, bool skipped) {
    return BreakRecord{
        .id = Uuid::random(),
        .kind = BreakKind::short_,
        .outcome = skipped ? BreakOutcome::skipped : BreakOutcome::completed,
        .start = start,
        .end = skipped ? start : start + 45,
        .scheduledDuration = 45,
        .snoozes = 0,
        .honestlyRested = std::nullopt,
    };
}

}  // namespace

void seedHistory(const fs::path& dataDir, Time now, const Calendar& calendar, RandomIndex random) {
    if (!random) random = systemRandomIndex();
    Storage storage(dataDir);
    PlumiLife life = storage.loadLife();
    const Time todayStart = calendar.startOfDay(now);
    // Each record goes to both the stored history and the life in memory, which keeps the two in
    // step; the life is saved once, at the end.
    auto add = [&](const BreakRecord& record) {
        storage.append(record);
        life.record(record, calendar, random);
    };
    // Oldest day first, so the life receives its records in date order.
    for (int daysBack = 12; daysBack >= 1; --daysBack) {
        const std::optional<Time> dayStart = calendar.addingDays(todayStart, -daysBack);
        if (!dayStart || daysBack % 5 == 0) continue;
        // Picks and stores the day's mascot (09:00 on an ordinary day).
        life.today(*dayStart + 32400, calendar, random);
        const int count = seededDayTable[daysBack % 12];
        // One record more than the count, the last one skipped. Twelve days back reads entry 0,
        // which is 3: completed breaks at 10:00, 10:30 and 11:00 and a skipped one at 11:30, on an
        // ordinary day.
        for (int j = 0; j <= count; ++j) add(seeded(*dayStart + 36000 + 1800.0 * j, j == count));
    }
    for (int j = 0; j < 3; ++j) add(seeded(todayStart + 36000 + 1800.0 * j, false));
    storage.save(life);
}

}  // namespace PreviewRenderer

}  // namespace plumi
