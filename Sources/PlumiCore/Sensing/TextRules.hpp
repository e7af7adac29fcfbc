#pragma once

// Small text helpers shared by the sensing rules. Lower-casing and trimming
// follow Unicode through ICU so that app names in any script compare alike.

#include <string>
#include <string_view>

namespace plumi::sensing {

std::string lowercased(std::string_view text);
// Trims Unicode white space (blanks, tabs, line breaks ...) at both ends.
std::string trimmedWhitespace(std::string_view text);
bool startsWith(std::string_view text, std::string_view prefix);
bool endsWith(std::string_view text, std::string_view suffix);
bool contains(std::string_view text, std::string_view part);
// Equal when both fold to the same case (full Unicode case folding).
bool equalIgnoringCase(std::string_view a, std::string_view b);

}  // namespace plumi::sensing
