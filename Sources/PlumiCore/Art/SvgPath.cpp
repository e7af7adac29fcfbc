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

CharacterKind kindOf(const std::string& character) {
    if (isDigit(character)) return CharacterKind::digit;
    if (isSign(character)) return CharacterKind::sign;
    if (character == ".") return CharacterKind::point;
    if (isExponent(character)) return CharacterKind::exponent;
    return CharacterKind::other;
}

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

// What parse carries from one command to the next, and what it has drawn.
struct Pen {
    std::vector<Element> out;
    Point current;
    Point start;
    Point lastControl;
    bool afterCurve = false;
    // The current command letter; '?' stands for any letter that is none of
    // the nine commands (so every letter outside ASCII).
    char command = 'M';
};

// Z: the subpath closes and the pen stands at its start again.
void closeSubpath(Pen& pen, char letter) {
    pen.out.push_back({Verb::close, {}});
    pen.current = pen.start;
    pen.lastControl = {};
    pen.afterCurve = false;
    pen.command = letter;
}

// A move or a line to `p`: no control point is left to reflect.
void straightTo(Pen& pen, Verb verb, Point p) {
    pen.out.push_back({verb, {p}});
    pen.current = p;
    pen.lastControl = {};
    pen.afterCurve = false;
}

// A curve ending at `p`, its last control `control` kept to reflect.
void curveTo(Pen& pen, const Element& curve, Point control, Point p) {
    pen.out.push_back(curve);
    pen.lastControl = control;
    pen.current = p;
    pen.afterCurve = true;
}

// One run of a command: its kind (the capital letter), whether it is
// relative, and its numbers, read from `at` on.
struct Run {
    const std::vector<Token>& tokens;
    std::size_t at = 0;
    char kind = 'M';
    bool relative = false;
    Point from;  // the current point before the run

    double number(std::size_t i) const { return tokens[at + i].value; }
    // The pair at `i`, made absolute.
    Point point(std::size_t i) const {
        Point p{number(i), number(i + 1)};
        if (relative) p = {p.x + from.x, p.y + from.y};
        return p;
    }
    // The first control of a smooth curve: the last control mirrored about
    // the current point after a curve, else the current point itself.
    Point reflected(const Pen& pen) const {
        return pen.afterCurve ? Point{2 * from.x - pen.lastControl.x, 2 * from.y - pen.lastControl.y} : from;
    }
};

void draw(Pen& pen, const Run& run) {
    const Point c = run.from;
    switch (run.kind) {
        case 'M': {
            const Point p = run.point(0);
            straightTo(pen, Verb::move, p);
            pen.start = p;
            // Further pairs after a move are lines.
            pen.command = run.relative ? 'l' : 'L';
            break;
        }
        case 'L': straightTo(pen, Verb::line, run.point(0)); break;
        case 'H': straightTo(pen, Verb::line, {run.relative ? run.number(0) + c.x : run.number(0), c.y}); break;
        case 'V': straightTo(pen, Verb::line, {c.x, run.relative ? run.number(0) + c.y : run.number(0)}); break;
        case 'C': {
            const Point p1 = run.point(0), p2 = run.point(2), p = run.point(4);
            curveTo(pen, {Verb::cubic, {p1, p2, p}}, p2, p);
            break;
        }
        case 'S': {
            const Point r = run.reflected(pen);
            const Point p2 = run.point(0), p = run.point(2);
            curveTo(pen, {Verb::cubic, {r, p2, p}}, p2, p);
            break;
        }
        case 'Q': {
            const Point p1 = run.point(0), p = run.point(2);
            curveTo(pen, {Verb::quad, {p1, p}}, p1, p);
            break;
        }
        case 'T': {
            const Point r = run.reflected(pen);
            const Point p = run.point(0);
            curveTo(pen, {Verb::quad, {r, p}}, r, p);
            break;
        }
        default: break;
    }
}

// How many numbers stand from `at` on, up to `count`.
std::size_t numbersFrom(const std::vector<Token>& tokens, std::size_t at, std::size_t count) {
    std::size_t have = 0;
    while (have < count && at + have < tokens.size() && tokens[at + have].kind == Token::Kind::number) ++have;
    return have;
}

// Runs the current command with its numbers from `at`; gives where reading
// goes on. A command short of numbers draws nothing and reading goes on at
// the first that is missing; Z or a letter that is no command drops the one
// number at `at`.
std::size_t runCommand(Pen& pen, const std::vector<Token>& tokens, std::size_t at) {
    const bool relative = pen.command >= 'a' && pen.command <= 'z';
    const char kind = relative ? static_cast<char>(pen.command - 'a' + 'A') : pen.command;
    const auto count = static_cast<std::size_t>(argumentCount(kind));
    if (count == 0) return at < tokens.size() && tokens[at].kind == Token::Kind::number ? at + 1 : at;
    const std::size_t have = numbersFrom(tokens, at, count);
    if (have < count) return at + have;
    draw(pen, Run{.tokens = tokens, .at = at, .kind = kind, .relative = relative, .from = pen.current});
    return at + count;
}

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
        const std::size_t j = numberRunEnd(i, n, [&chars](std::size_t k) { return kindOf(chars[k]); });
        std::string run;
        for (std::size_t k = i; k < j; ++k) run += chars[k];
        if (const auto value = wholeNumber(run)) tokens.push_back(Token::number(*value));
        i = j > i ? j : i + 1;
    }
    return tokens;
}

std::vector<Element> parse(std::string_view text) {
    const std::vector<Token> tokens = tokenize(text);
    Pen pen;
    std::size_t k = 0;
    while (k < tokens.size()) {
        if (tokens[k].kind == Token::Kind::command) {
            const std::string& letter = tokens[k].letter;
            ++k;
            if (letter == "Z" || letter == "z") {
                closeSubpath(pen, letter[0]);
                continue;
            }
            pen.command = letter.size() == 1 ? letter[0] : '?';
        }
        k = runCommand(pen, tokens, k);
    }
    return std::move(pen.out);
}

}  // namespace plumi::SVGPath
