#include "PlumiCore/Art/SvgPath.hpp"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace plumi::SVGPath {
namespace {

// The text split into user-perceived characters (grapheme clusters). Path
// data is nearly always ASCII, where every byte is one character; "\r\n" is
// one cluster but only ever separates, so the fast path treats it as two.
std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> out;
    bool ascii = true;
    for (unsigned char c : text)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        out.reserve(text.size());
        for (char c : text) out.emplace_back(1, c);
        return out;
    }
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !breaks) {
        // Without break data, fall back to one character per code point.
        for (int32_t i = 0; i < unicode.length();) {
            const int32_t next = unicode.moveIndex32(i, 1);
            std::string piece;
            unicode.tempSubStringBetween(i, next).toUTF8String(piece);
            out.push_back(std::move(piece));
            i = next;
        }
        return out;
    }
    breaks->setText(unicode);
    int32_t start = breaks->first();
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
        std::string piece;
        unicode.tempSubStringBetween(start, end).toUTF8String(piece);
        out.push_back(std::move(piece));
    }
    return out;
}

UChar32 firstScalar(const std::string& character) {
    if (character.empty()) return 0;
    UChar32 c = 0;
    int32_t i = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(character.data()), i, static_cast<int32_t>(character.size()), c);
    return c < 0 ? 0xFFFD : c;
}

bool isLetter(const std::string& character) {
    return u_hasBinaryProperty(firstScalar(character), UCHAR_ALPHABETIC) != 0;
}

bool isDigit(const std::string& character) {
    return u_getIntPropertyValue(firstScalar(character), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isExponent(const std::string& character) { return character == "e" || character == "E"; }
bool isSign(const std::string& character) { return character == "-" || character == "+"; }

// The C locale's decimal conversion, whatever locale the process runs in.
// Nothing unless the whole text converts.
std::optional<double> wholeNumber(const std::string& text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (text.empty() || cLocale == static_cast<locale_t>(nullptr)) return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, cLocale);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

// This reader takes no arcs: an A is dropped like a letter that is no command.
int argumentCount(char kind) { return kind == 'A' ? 0 : std::max(0, operandCount(kind)); }

}  // namespace

int operandCount(char upper) {
    switch (upper) {
        case 'M':
        case 'L':
        case 'T': return 2;
        case 'H':
        case 'V': return 1;
        case 'C': return 6;
        case 'S':
        case 'Q': return 4;
        case 'A': return 7;
        case 'Z': return 0;
        default: return -1;
    }
}

std::vector<Token> tokenize(std::string_view text) {
    const std::vector<std::string> chars = characters(text);
    const std::size_t n = chars.size();
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < n) {
        const std::string& c = chars[i];
        if (isLetter(c) && !isExponent(c)) {
            tokens.push_back(Token::command(c));
            ++i;
            continue;
        }
        if (!(isDigit(c) || isSign(c) || c == ".")) {
            ++i;
            continue;
        }
        std::size_t j = isSign(c) ? i + 1 : i;
        bool sawPoint = false;
        while (j < n) {
            const std::string& d = chars[j];
            if (isDigit(d)) {
                ++j;
            } else if (d == "." && !sawPoint) {
                sawPoint = true;
                ++j;
            } else if (isExponent(d) && j + 1 < n) {
                // The exponent letter takes a sign right after it along.
                j += isSign(chars[j + 1]) ? 2 : 1;
            } else {
                break;
            }
        }
        std::string run;
        for (std::size_t k = i; k < j; ++k) run += chars[k];
        if (const auto value = wholeNumber(run)) tokens.push_back(Token::number(*value));
        i = j > i ? j : i + 1;
    }
    return tokens;
}

std::vector<Element> parse(std::string_view text) {
    const std::vector<Token> tokens = tokenize(text);
    const std::size_t n = tokens.size();
    std::vector<Element> out;

    Point current;
    Point start;
    Point lastControl;
    bool afterCurve = false;
    // The current command letter; '?' stands for any letter that is none of
    // the nine commands (so every letter outside ASCII).
    char command = 'M';

    auto number = [&](std::size_t at) { return tokens[at].value; };

    std::size_t k = 0;
    while (k < n) {
        if (tokens[k].kind == Token::Kind::command) {
            const std::string& letter = tokens[k].letter;
            ++k;
            if (letter == "Z" || letter == "z") {
                out.push_back({Verb::close, {}});
                current = start;
                lastControl = {};
                afterCurve = false;
                command = letter[0];
                continue;
            }
            command = letter.size() == 1 ? letter[0] : '?';
        }
        const std::size_t a = k;
        const bool relative = command >= 'a' && command <= 'z';
        const char kind = relative ? static_cast<char>(command - 'a' + 'A') : command;
        const int count = argumentCount(kind);
        if (count == 0) {
            // Z or a letter that is no command: its numbers are dropped one by one.
            if (a >= n) break;
            k = tokens[a].kind == Token::Kind::number ? a + 1 : a;
            continue;
        }
        std::size_t have = 0;
        while (have < static_cast<std::size_t>(count) && a + have < n && tokens[a + have].kind == Token::Kind::number)
            ++have;
        if (have < static_cast<std::size_t>(count)) {
            k = a + have;
            continue;
        }
        k = a + static_cast<std::size_t>(count);

        const Point c = current;
        auto absolute = [&](std::size_t at) {
            Point p{number(at), number(at + 1)};
            if (relative) p = {p.x + c.x, p.y + c.y};
            return p;
        };
        auto reflected = [&] { return afterCurve ? Point{2 * c.x - lastControl.x, 2 * c.y - lastControl.y} : c; };

        switch (kind) {
            case 'M': {
                const Point p = absolute(a);
                out.push_back({Verb::move, {p}});
                start = p;
                current = p;
                command = relative ? 'l' : 'L';
                lastControl = {};
                afterCurve = false;
                break;
            }
            case 'L': {
                const Point p = absolute(a);
                out.push_back({Verb::line, {p}});
                current = p;
                lastControl = {};
                afterCurve = false;
                break;
            }
            case 'H': {
                const Point p{relative ? number(a) + c.x : number(a), c.y};
                out.push_back({Verb::line, {p}});
                current = p;
                lastControl = {};
                afterCurve = false;
                break;
            }
            case 'V': {
                const Point p{c.x, relative ? number(a) + c.y : number(a)};
                out.push_back({Verb::line, {p}});
                current = p;
                lastControl = {};
                afterCurve = false;
                break;
            }
            case 'C': {
                const Point p1 = absolute(a), p2 = absolute(a + 2), p = absolute(a + 4);
                out.push_back({Verb::cubic, {p1, p2, p}});
                lastControl = p2;
                current = p;
                afterCurve = true;
                break;
            }
            case 'S': {
                const Point r = reflected();
                const Point p2 = absolute(a), p = absolute(a + 2);
                out.push_back({Verb::cubic, {r, p2, p}});
                lastControl = p2;
                current = p;
                afterCurve = true;
                break;
            }
            case 'Q': {
                const Point p1 = absolute(a), p = absolute(a + 2);
                out.push_back({Verb::quad, {p1, p}});
                lastControl = p1;
                current = p;
                afterCurve = true;
                break;
            }
            case 'T': {
                const Point r = reflected();
                const Point p = absolute(a);
                out.push_back({Verb::quad, {r, p}});
                lastControl = r;
                current = p;
                afterCurve = true;
                break;
            }
            default: break;
        }
    }
    return out;
}

}  // namespace plumi::SVGPath
