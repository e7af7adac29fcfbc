#pragma once

#include <cstddef>
#include <string>

namespace plumi::platform {

// One line of text being edited: the text, the caret and the selection's
// other end (the anchor), both byte offsets on UTF-8 character boundaries.
// The selection is the range between anchor and caret. Pure rules, so the
// field's keys can be tested without a display.
struct TextEditing {
    std::string text;
    std::size_t caret = 0;
    std::size_t anchor = 0;

    bool hasSelection() const { return caret != anchor; }
    std::size_t selectionStart() const { return caret < anchor ? caret : anchor; }
    std::size_t selectionEnd() const { return caret < anchor ? anchor : caret; }
    std::string selectedText() const;

    // Keeps caret and anchor inside the text and on character boundaries
    // (after the text changed elsewhere).
    void clamp();
    // Replaces the selection (or inserts at the caret) with `typed`, which
    // loses any line breaks and control characters: a one-line field.
    void insert(const std::string& typed);
    // BackSpace and Delete: the selection, else the character before/after
    // the caret (the word with `word`).
    void deleteBackward(bool word = false);
    void deleteForward(bool word = false);
    // Moves the caret a character (or a word) left or right, to the start or
    // the end; `extend` keeps the anchor, so the selection grows.
    void moveLeft(bool extend, bool word = false);
    void moveRight(bool extend, bool word = false);
    void moveToStart(bool extend);
    void moveToEnd(bool extend);
    void selectAll();
    // Puts the caret at `offset` (a click), keeping the anchor with `extend`.
    void placeCaret(std::size_t offset, bool extend);
};

// The byte offset of the character boundary before/after `offset`.
std::size_t previousCharacter(const std::string& text, std::size_t offset);
std::size_t nextCharacter(const std::string& text, std::size_t offset);

}  // namespace plumi::platform
