/*
 * Joins title and subtitle into one spoken string, choosing the separator by how the title ends
 * and editing only a copy of the subtitle.
 */
#include "PlumiCore/Notes/NoteAnnouncement.hpp"

#include <string_view>

namespace plumi {

namespace {

bool endsSentence(std::string_view title) {
    for (std::string_view mark : {".", "!", "?", "\u2026"})
        if (title.ends_with(mark)) return true;
    return false;
}

}  // namespace

std::string noteAnnouncement(const std::string& title, const std::optional<std::string>& subtitle) {
    if (!subtitle) return title;
    std::string spoken = *subtitle;
    const std::string_view dot = " \u00B7 ";
    // The search resumes two bytes on, just past the inserted ", ".
    for (std::size_t at = spoken.find(dot); at != std::string::npos; at = spoken.find(dot, at + 2))
        spoken.replace(at, dot.size(), ", ");
    return title + (endsSentence(title) ? " " : ". ") + spoken;
}

}  // namespace plumi
