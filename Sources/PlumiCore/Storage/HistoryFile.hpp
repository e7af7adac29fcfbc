#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/History/BreakHistory.hpp"
#include "PlumiCore/History/BreakRecord.hpp"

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

// One line as a record, or nothing when it does not decode.
std::optional<BreakRecord> decodeLine(std::string_view line);

// The quick reader behind `decodeLine`: it reads only lines in the plain
// form the writer makes (the known keys once each, no escapes) and gives
// nothing for anything else, which then goes through the full JSON reader.
// Whatever it does read, the full reader reads the same.
std::optional<BreakRecord> decodePlainLine(std::string_view line);

}  // namespace plumi::HistoryFile
