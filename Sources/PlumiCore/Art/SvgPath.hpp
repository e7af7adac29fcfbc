#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plumi::SVGPath {

// Reads SVG path data (the commands M L H V C S Q T Z, absolute and relative,
// with implicit repetition; no arcs) into a list of path elements. The reader
// never fails: what it cannot use it drops, so the result is always a path
// built from what could be read.

// One lexical unit: a letter (one user-perceived character, kept as its
// UTF-8 text) or a number.
struct Token {
    enum class Kind { command, number };

    Kind kind = Kind::number;
    std::string letter;
    double value = 0;

    static Token command(std::string letter) { return {Kind::command, std::move(letter), 0}; }
    static Token number(double value) { return {Kind::number, {}, value}; }

    // Same case with equal payloads (numbers by floating-point equality).
    friend bool operator==(const Token& a, const Token& b) {
        if (a.kind != b.kind) return false;
        return a.kind == Kind::command ? a.letter == b.letter : a.value == b.value;
    }
};

struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

enum class Verb { move, line, quad, cubic, close };

// `points` holds: move and line their end; quad the control and the end;
// cubic both controls and the end; close nothing.
struct Element {
    Verb verb = Verb::move;
    std::array<Point, 3> points{};

    friend bool operator==(const Element&, const Element&) = default;
};

// How many numbers the path command `upper` (its capital letter) takes per
// repetition as SVG defines it, arcs' two flags among them; -1 for a letter
// that is no command.
int operandCount(char upper);

// How a character of path data reads when a number is scanned.
enum class CharacterKind { digit, sign, point, exponent, other };

// The end of the number run that begins at `from` (a sign, a digit or a
// point) in `size` characters, `kindAt(i)` saying what character i is: after
// an optional sign, digits and at most one point, and an exponent letter
// taking a sign right after it along. Each reader judges the run itself:
// the number is the run converted as a whole, or there is none.
template <typename KindAt>
std::size_t numberRunEnd(std::size_t from, std::size_t size, KindAt kindAt) {
    std::size_t end = from < size && kindAt(from) == CharacterKind::sign ? from + 1 : from;
    bool sawPoint = false;
    while (end < size) {
        const CharacterKind kind = kindAt(end);
        if (kind == CharacterKind::digit) {
            ++end;
        } else if (kind == CharacterKind::point && !sawPoint) {
            sawPoint = true;
            ++end;
        } else if (kind == CharacterKind::exponent && end + 1 < size) {
            end += kindAt(end + 1) == CharacterKind::sign ? 2 : 1;
        } else {
            break;
        }
    }
    return end;
}

std::vector<Token> tokenize(std::string_view text);
std::vector<Element> parse(std::string_view text);

}  // namespace plumi::SVGPath
