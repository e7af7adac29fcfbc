#pragma once

#include <array>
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

std::vector<Token> tokenize(std::string_view text);
std::vector<Element> parse(std::string_view text);

}  // namespace plumi::SVGPath
