/*
 * Builds the labelled stacks that the sheet's samples sit in, with titles and notes styled through
 * the type tokens.
 */
#include "Tamboro/Tools/TokenSheet/TokenSheetParts.hpp"

#include "Platform/View/Views.hpp"
#include "Tamboro/Tools/TokenSheet/TokenSheet.hpp"
#include "Tamboro/UI/Design/Role.hpp"

namespace plumi {

using namespace platform;

View muted(const View& text, TypeToken token) { return typeStyle(text, token).foregroundColor(Role::textMuted()); }

// The id is made from the title, so titles must differ between sections, and rewording one changes
// its id.
View section(const std::string& title, const View& content) {
    return VStack(VStackSpec{HAlign::leading, 12.0}, {muted(Text(title), TypeToken::label), content})
        .id(TokenSheet::sectionId(title));
}

View level(const std::string& title, const std::string& note, const View& content, const std::string& noteId) {
    View noteText = muted(Text(note), TypeToken::caption);
    // Tags the note alone, so its text can be found apart from the tile.
    if (!noteId.empty()) noteText = noteText.id(noteId);
    return VStack(VStackSpec{HAlign::leading, 4.0},
                  {content, typeStyle(Text(title), TypeToken::callout, FontWeight::bold), noteText});
}

}  // namespace plumi
