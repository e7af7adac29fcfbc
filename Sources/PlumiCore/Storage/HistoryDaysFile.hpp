#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/History/BreakHistory.hpp"
#include "PlumiCore/Storage/DataFileIO.hpp"
#include "PlumiCore/Storage/HistoryFile.hpp"

namespace plumi::HistoryDaysFile {

// What the history file's first whole lines add up to by day, kept beside
// it so that a start reads only the lines added since instead of years of
// breaks. It is worked out from the history and never the only copy of
// anything: when it does not fit the history file (edited, replaced, or
// days of another time zone) it is ignored and made anew.

// The history file's bytes up to `length`, summed up from a spread of parts:
// an edit or a replaced file shows as another value.
std::optional<std::string> fingerprint(const fileio::FileReader& history, std::uint64_t length);

// The summary as kept: the history's first `length` bytes by day, and the
// ids of the last records among them. A break recorded again after a crash
// repeats a recent id; a later line with one makes the start read it all.
struct Kept {
    BreakHistory history;
    std::uint64_t length = 0;
    std::vector<HistoryFile::IdWords> recentIds;  // oldest first
};

// At most this many recent ids are kept.
inline constexpr std::size_t recentIdCount = 1024;

std::optional<std::string> encode(const Kept& kept, const fileio::FileReader& historyFile);

// What `text` keeps, when it fits `historyFile` as it is now and is in days
// of `calendar`.
std::optional<Kept> decode(const std::string& text, const fileio::FileReader& historyFile, const Calendar& calendar);

}  // namespace plumi::HistoryDaysFile
