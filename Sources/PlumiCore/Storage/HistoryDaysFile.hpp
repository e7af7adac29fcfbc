#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/History/BreakHistory.hpp"
#include "PlumiCore/Storage/DataFileIO.hpp"
#include "PlumiCore/Storage/HistoryIdFilter.hpp"

namespace plumi::HistoryDaysFile {

// What the history file's first whole lines add up to by day, kept beside
// it so that a start decodes only the lines added since instead of years of
// breaks. It is worked out from the history and never the only copy of
// anything, and it is used only where it gives exactly what reading the
// whole history gives: when it does not fit the history file (edited,
// replaced, days of another time zone) or holds what no history could, it
// is ignored and made anew.

// The history file's first `length` bytes, every one of them, summed up: an
// edit anywhere or a replaced file shows as another fingerprint. Hashing is
// far quicker than decoding the lines.
struct Prefix {
    std::string fingerprint;
    std::uint64_t lineFeeds = 0;  // no more records than this can be among them
    bool endsAtLineFeed = true;   // the length is that of whole lines
};
std::optional<Prefix> prefix(const fileio::FileReader& history, std::uint64_t length);

// The summary as kept: the history's first `length` bytes by day, and the
// ids of their records, so that a line added later with one of them (which
// replaces that record) is noticed.
struct Kept {
    BreakHistory history;
    std::uint64_t length = 0;
    HistoryIdFilter ids = HistoryIdFilter::sizedFor(0);
};

std::optional<std::string> encode(const Kept& kept, const fileio::FileReader& historyFile);

// The most a summary of `historyFile` can take up: a few times the history's
// own bytes, as each record is a line far longer than what it adds to the
// summary. A larger file is refused from its size alone, unread.
std::uint64_t largestFor(const fileio::FileReader& historyFile);

// What `text` keeps, when it fits `historyFile` as it is now, is in days of
// `calendar` and every value is one the history's lines could give.
std::optional<Kept> decode(const std::string& text, const fileio::FileReader& historyFile, const Calendar& calendar);

}  // namespace plumi::HistoryDaysFile
