#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "PlumiCore/Art/SvgPath.hpp"

namespace plumi::SVGPath {
// Readable failure messages.
inline void PrintTo(const Token& t, std::ostream* os) {
    if (t.kind == Token::Kind::command) *os << "command(" << t.letter << ")";
    else *os << "number(" << t.value << ")";
}
}  // namespace plumi::SVGPath

namespace plumi {
namespace {

using SVGPath::Element;
using SVGPath::Token;
using SVGPath::Verb;

Element move(double x, double y) { return {Verb::move, {{{x, y}}}}; }
Element line(double x, double y) { return {Verb::line, {{{x, y}}}}; }
Element quad(double cx, double cy, double x, double y) { return {Verb::quad, {{{cx, cy}, {x, y}}}}; }
Element cubic(double x1, double y1, double x2, double y2, double x, double y) {
    return {Verb::cubic, {{{x1, y1}, {x2, y2}, {x, y}}}};
}
Element close() { return {Verb::close, {}}; }

std::string describe(const std::vector<Element>& elements) {
    std::string out;
    for (const Element& e : elements) {
        switch (e.verb) {
            case Verb::move: out += "M"; break;
            case Verb::line: out += "L"; break;
            case Verb::quad: out += "Q"; break;
            case Verb::cubic: out += "C"; break;
            case Verb::close: out += "Z"; break;
        }
        const int count = e.verb == Verb::close ? 0 : e.verb == Verb::cubic ? 3 : e.verb == Verb::quad ? 2 : 1;
        for (int i = 0; i < count; ++i)
            out += " " + std::to_string(e.points[i].x) + "," + std::to_string(e.points[i].y);
        out += "; ";
    }
    return out;
}

struct ParseCase {
    const char* data;
    std::vector<Element> expected;
};

// Names each case by its text, so the listed test names stay the same from
// run to run.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.data << '"'; }

class SvgPathParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SvgPathParse, GivesTheExpectedElements) {
    const ParseCase& c = GetParam();
    const auto got = SVGPath::parse(c.data);
    EXPECT_TRUE(got == c.expected) << "data: '" << c.data << "'\n got: " << describe(got)
                                   << "\nwant: " << describe(c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SvgPathParse,
    ::testing::Values(
        // Separators, and numbers before any command are an absolute move.
        ParseCase{"M10 20L30 40", {move(10, 20), line(30, 40)}},
        ParseCase{"M 10,20 L 30,40", {move(10, 20), line(30, 40)}},
        ParseCase{"10 20 30 40", {move(10, 20), line(30, 40)}},
        // Further pairs after a move are lines, relative after m.
        ParseCase{"m10 20 5 5", {move(10, 20), line(15, 25)}}, ParseCase{"M10 20 5 5", {move(10, 20), line(5, 5)}},
        ParseCase{"m10 20 m5 5", {move(10, 20), move(15, 25)}},
        // Close returns to the subpath start; relative commands go on from there.
        ParseCase{"M0 0 L10 0 z l0 10", {move(0, 0), line(10, 0), close(), line(0, 10)}},
        ParseCase{"M5 5 l10 0 Z m1 1", {move(5, 5), line(15, 5), close(), move(6, 6)}},
        // Reflected controls: S after C, T after Q, T after a line, S after Q.
        ParseCase{"M0 0 C0 10 10 10 10 0 S20 -10 20 0",
                  {move(0, 0), cubic(0, 10, 10, 10, 10, 0), cubic(10, -10, 20, -10, 20, 0)}},
        ParseCase{"M0 0 Q5 5 10 0 T20 0", {move(0, 0), quad(5, 5, 10, 0), quad(15, -5, 20, 0)}},
        ParseCase{"M0 0 L5 5 T20 0", {move(0, 0), line(5, 5), quad(5, 5, 20, 0)}},
        ParseCase{"M0 0 Q5 5 10 0 S20 5 20 0", {move(0, 0), quad(5, 5, 10, 0), cubic(15, -5, 20, 5, 20, 0)}},
        ParseCase{"M0 0 C0 10 10 10 10 0 T20 0", {move(0, 0), cubic(0, 10, 10, 10, 10, 0), quad(10, -10, 20, 0)}},
        ParseCase{"M0 0 Q5 5 10 0 T20 0 T30 0",
                  {move(0, 0), quad(5, 5, 10, 0), quad(15, -5, 20, 0), quad(25, 5, 30, 0)}},
        ParseCase{"M0 0 C1 2 3 4 5 6 Z S1 1 2 2",
                  {move(0, 0), cubic(1, 2, 3, 4, 5, 6), close(), cubic(0, 0, 1, 1, 2, 2)}},
        // Relative curves add the current point to every pair.
        ParseCase{"M10 10 c0 10 10 10 10 0 s10 -10 10 0",
                  {move(10, 10), cubic(10, 20, 20, 20, 20, 10), cubic(20, 0, 30, 0, 30, 10)}},
        ParseCase{"M10 10 q5 5 10 0 t10 0", {move(10, 10), quad(15, 15, 20, 10), quad(25, 5, 30, 10)}},
        // Horizontal and vertical lines, absolute and relative.
        ParseCase{"M0 0 h10 v 10 H0 V0", {move(0, 0), line(10, 0), line(10, 10), line(0, 10), line(0, 0)}},
        ParseCase{"M1 2 H5 6 v1 1", {move(1, 2), line(5, 2), line(6, 2), line(6, 3), line(6, 4)}},
        // Implicit repetition of curves.
        ParseCase{"M0 0 Q1 1 2 0 3 3 4 0", {move(0, 0), quad(1, 1, 2, 0), quad(3, 3, 4, 0)}},
        // Number forms: a second point and a sign start new numbers; exponents.
        ParseCase{"M1.5.5", {move(1.5, 0.5)}}, ParseCase{"M-1-2", {move(-1, -2)}},
        ParseCase{"M1e1 2E-1", {move(10, 0.2)}}, ParseCase{"M+1E+1 .5", {move(10, 0.5)}},
        ParseCase{"M5. -.5", {move(5, -0.5)}}, ParseCase{"M0.5.5.5 1", {move(0.5, 0.5), line(0.5, 1)}},
        ParseCase{"M10-5", {move(10, -5)}},
        // The arc is dropped: its numbers go one by one until the next command.
        ParseCase{"M0 0 A5 5 0 0 1 10 10 L20 20", {move(0, 0), line(20, 20)}},
        ParseCase{"M0 0 a5 5 0 0 1 10 10 l20 20", {move(0, 0), line(20, 20)}},
        // Too few numbers: the command draws nothing.
        ParseCase{"M0 0 L10", {move(0, 0)}}, ParseCase{"M0 0 C1 2 3 4 5", {move(0, 0)}},
        ParseCase{"M0 0 L10 0 5 z", {move(0, 0), line(10, 0), close()}},
        ParseCase{"M0 0 C1 1 2 2 L5 5", {move(0, 0), line(5, 5)}},
        // Numbers after Z are dropped.
        ParseCase{"M0 0 L1 1 Z 3 4 L2 2", {move(0, 0), line(1, 1), close(), line(2, 2)}},
        // Stray signs and unknown separators are skipped; a run that does not
        // convert as a whole gives no number and the arguments shift.
        ParseCase{"M 1 ; 2 # L - 3 4", {move(1, 2), line(3, 4)}}, ParseCase{"M1e 2 3", {move(2, 3)}},
        ParseCase{"M7 2e", {move(7, 2)}}, ParseCase{"M1e5.3 2 3 4", {move(2, 3)}},
        // Letters that are no command.
        ParseCase{"M0 0 X 1 2 L3 3", {move(0, 0), line(3, 3)}},
        ParseCase{"M0 0 ß 1 L3 3 é 2", {move(0, 0), line(3, 3)}},
        // Nothing to read.
        ParseCase{"", {}}, ParseCase{" ,\n\t ", {}}, ParseCase{"Z", {close()}}, ParseCase{"M", {}},
        ParseCase{"M0 0 L", {move(0, 0)}}, ParseCase{"M0 0 L M5 5", {move(0, 0), move(5, 5)}},
        // Data that begins with a line is handed over as is.
        ParseCase{"L3 4", {line(3, 4)}}));

struct TokenCase {
    const char* text;
    std::vector<Token> expected;
};

void PrintTo(const TokenCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class SvgPathTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(SvgPathTokens, SplitsTheText) {
    EXPECT_EQ(SVGPath::tokenize(GetParam().text), GetParam().expected) << "text: '" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Table, SvgPathTokens,
    ::testing::Values(TokenCase{"M10-5", {Token::command("M"), Token::number(10), Token::number(-5)}},
                      TokenCase{"0.5.5", {Token::number(0.5), Token::number(0.5)}},
                      TokenCase{"1e-3", {Token::number(0.001)}}, TokenCase{"-2.5e-3", {Token::number(-0.0025)}},
                      TokenCase{"+1E6", {Token::number(1e6)}},
                      TokenCase{"5. .5", {Token::number(5), Token::number(0.5)}},
                      // "e" and "E" never make a command; every other letter does.
                      TokenCase{"e E x", {Token::command("x")}},
                      TokenCase{"aZ", {Token::command("a"), Token::command("Z")}},
                      // Lone signs and points give nothing.
                      TokenCase{"- + . 7", {Token::number(7)}},
                      // A non-ASCII letter is one command character; a combining mark stays
                      // with the letter it follows.
                      TokenCase{"é1", {Token::command("é"), Token::number(1)}},
                      TokenCase{"e\xCC\x81"
                                "2",
                                {Token::command("e\xCC\x81"), Token::number(2)}},
                      // A digit of another script starts a run that does not convert.
                      TokenCase{"\xD9\xA3 4", {Token::number(4)}},
                      // Broken UTF-8 is skipped.
                      TokenCase{"\xFF"
                                "3",
                                {Token::number(3)}},
                      TokenCase{"", {}}));

TEST(SvgPathTokens, NumbersReadTheSameInAnyLocale) {
    // The conversion is the C locale's whatever the process locale says.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "C.UTF-8");
    EXPECT_EQ(SVGPath::tokenize("2.5"), std::vector<Token>{Token::number(2.5)});
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(SvgPathTokens, EqualityComparesCaseAndPayload) {
    EXPECT_EQ(Token::command("M"), Token::command("M"));
    EXPECT_NE(Token::command("M"), Token::command("m"));
    EXPECT_NE(Token::number(1), Token::number(2));
    EXPECT_NE(Token::command("M"), Token::number(0));
    EXPECT_NE(Token::number(std::nan("")), Token::number(std::nan("")));
}

}  // namespace
}  // namespace plumi
