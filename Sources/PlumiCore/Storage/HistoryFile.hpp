#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/History/BreakHistory.hpp"
#include "PlumiCore/History/BreakRecord.hpp"
#include "PlumiCore/Storage/DataFileIO.hpp"

namespace plumi::HistoryFile {

// One record as a history line: compact JSON with sorted keys and a line
// feed. Nothing when the record cannot be encoded (a non-finite duration).
std::optional<std::string> encodeLine(const BreakRecord& record);

// The records of a history file's bytes: lines that do not decode are
// skipped, a later line with an id seen before replaces that record in its
// place, and the result is sorted by start, keeping that order among equal starts.
std::vector<BreakRecord> decode(std::string_view bytes);

// What `decode` keeps, summarised by day without gathering the records:
// memory for the days and the ids only, whatever the file's length.
BreakHistory summarise(std::string_view bytes, const Calendar& calendar);

// A record's id as two words.
using IdWords = std::pair<std::uint64_t, std::uint64_t>;
IdWords wordsOf(const Uuid& id);

// What `summariseInto` read.
struct Summarised {
    bool ok = true;                // false when the file could not be read
    bool repeatedIds = false;      // some line repeats an id seen in the part read
    std::vector<IdWords> ids;      // the ids read, in file order
    std::uint64_t wholeLines = 0;  // where the last line ending in a line feed ends
    std::string rest;              // what follows it: a line still unfinished, or nothing
};

// Adds the records of `file`'s whole lines from `offset` on to `history`,
// reading the file in parts so that memory stays small whatever its length.
// The bytes after the last line feed are handed back, not added. With
// `counts`, only the records whose place among those read (0 for the first)
// it accepts are added; every id is still handed back. When `stop` answers
// true between parts, the reading ends as one that failed.
Summarised summariseInto(BreakHistory& history, const fileio::FileReader& file, std::uint64_t offset,
                         const std::function<bool(std::size_t place)>& counts = {},
                         const std::function<bool()>& stop = {});

// One line as a record, or nothing when it does not decode.
std::optional<BreakRecord> decodeLine(std::string_view line);

// The quick reader behind `decodeLine`: it reads only lines in the plain
// form the writer makes (the known keys once each, no escapes) and gives
// nothing for anything else, which then goes through the full JSON reader.
// Whatever it does read, the full reader reads the same.
std::optional<BreakRecord> decodePlainLine(std::string_view line);

}  // namespace plumi::HistoryFile
