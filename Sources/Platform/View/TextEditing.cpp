/*
 * Edits a single line of UTF-8 text by moving two byte offsets, the caret and the anchor, and
 * replacing what lies between them. Typing and deleting both end in insert(), which swaps the
 * selected range for new text and collapses the selection. The helpers here find word and
 * character boundaries by looking at bytes. Most editing methods call clamp() first, so offsets
 * left stale by an outside change of the text are repaired before use.
 */
#include "Platform/View/TextEditing.hpp"

#include <algorithm>
#include <cctype>

namespace plumi::platform {

namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx, so masking the top two bits
// tells them apart.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Word characters: letters and digits of any script count (every byte of a
// multi-byte character does), spaces and ASCII punctuation do not.
bool wordByte(unsigned char c) { return c >= 0x80 || std::isalnum(c) || c == '_' || c == '\''; }

// Skips separators first and then the word, so from the end of "one two  " the result is 4, the
// start of "two".
std::size_t previousWord(const std::string& t, std::size_t i) {
    while (i > 0 && !wordByte(static_cast<unsigned char>(t[i - 1]))) --i;
    while (i > 0 && wordByte(static_cast<unsigned char>(t[i - 1]))) --i;
    return i;
}

std::size_t nextWord(const std::string& t, std::size_t i) {
    while (i < t.size() && !wordByte(static_cast<unsigned char>(t[i]))) ++i;
    while (i < t.size() && wordByte(static_cast<unsigned char>(t[i]))) ++i;
    return i;
}

// Rounds down to the first byte of a character. In "aé", offset 2 lies inside the two-byte é and
// becomes 1.
std::size_t boundary(const std::string& t, std::size_t i) {
    i = std::min(i, t.size());
    while (i > 0 && i < t.size() && continuation(static_cast<unsigned char>(t[i]))) --i;
    return i;
}

}  // namespace

std::size_t previousCharacter(const std::string& text, std::size_t offset) {
    std::size_t i = std::min(offset, text.size());
    if (i == 0) return 0;
    // Stepping back one byte may land inside a character, so the loop goes on to its first byte:
    // in "aé", 3 becomes 1.
    --i;
    while (i > 0 && continuation(static_cast<unsigned char>(text[i]))) --i;
    return i;
}

std::size_t nextCharacter(const std::string& text, std::size_t offset) {
    std::size_t i = std::min(offset, text.size());
    if (i == text.size()) return i;
    ++i;
    while (i < text.size() && continuation(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

std::string TextEditing::selectedText() const {
    return text.substr(selectionStart(), selectionEnd() - selectionStart());
}

void TextEditing::clamp() {
    caret = boundary(text, caret);
    anchor = boundary(text, anchor);
}

void TextEditing::insert(const std::string& typed) {
    std::string clean;
    clean.reserve(typed.size());
    for (char c : typed) {
        const auto u = static_cast<unsigned char>(c);
        // Each break or tab becomes one space, so words on pasted lines stay apart.
        if (u == '\n' || u == '\r' || u == '\t') clean += ' ';
        else if (u >= 0x20 && u != 0x7F) clean += c;
    }
    clamp();
    // Kept before the replacement because the new caret is counted from it.
    const std::size_t start = selectionStart();
    text.replace(start, selectionEnd() - start, clean);
    caret = anchor = start + clean.size();
}

void TextEditing::deleteBackward(bool word) {
    clamp();
    // Selects what is to go, so that insert("") removes it. At offset 0 the anchor equals the
    // caret and nothing is removed.
    if (!hasSelection()) anchor = word ? previousWord(text, caret) : previousCharacter(text, caret);
    insert("");
}

void TextEditing::deleteForward(bool word) {
    clamp();
    if (!hasSelection()) anchor = word ? nextWord(text, caret) : nextCharacter(text, caret);
    insert("");
}

void TextEditing::moveLeft(bool extend, bool word) {
    clamp();
    // A plain arrow first collapses the selection to its left edge without moving further, even
    // with `word`.
    if (hasSelection() && !extend) {
        caret = anchor = selectionStart();
        return;
    }
    caret = word ? previousWord(text, caret) : previousCharacter(text, caret);
    if (!extend) anchor = caret;
}

void TextEditing::moveRight(bool extend, bool word) {
    clamp();
    if (hasSelection() && !extend) {
        caret = anchor = selectionEnd();
        return;
    }
    caret = word ? nextWord(text, caret) : nextCharacter(text, caret);
    if (!extend) anchor = caret;
}

void TextEditing::moveToStart(bool extend) {
    caret = 0;
    if (!extend) anchor = 0;
    clamp();
}

void TextEditing::moveToEnd(bool extend) {
    caret = text.size();
    if (!extend) anchor = caret;
    clamp();
}

void TextEditing::selectAll() {
    anchor = 0;
    caret = text.size();
}

void TextEditing::placeCaret(std::size_t offset, bool extend) {
    // Rounding before the copy gives the anchor the same valid offset.
    caret = boundary(text, offset);
    if (!extend) anchor = caret;
    clamp();
}

}  // namespace plumi::platform
