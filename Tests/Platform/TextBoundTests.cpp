// Laying out is slow for very long texts: a hand-edited name or title of
// tens of thousands of characters must be cut, not laid out whole.

#include <gtest/gtest.h>

#include <string>

#include "Platform/Typesetter.hpp"

using namespace plumi::platform;

TEST(TextBound, AVeryLongTextIsCutWithAnEllipsis) {
    const Typesetter typesetter;
    const TextStyle style;
    const std::size_t most = Typesetter::longestText;
    const double cut = typesetter.layout(std::string(most, 'M') + "\u2026", style).size().width;
    EXPECT_EQ(typesetter.layout(std::string(20000, 'M'), style).size().width, cut);
    EXPECT_EQ(typesetter.layout(std::string(most + 1, 'M'), style).size().width, cut);
    // Several runs share the bound; the cut run ends with the ellipsis and later ones go.
    const std::vector<TextRun> runs{{std::string(most - 10, 'M'), std::nullopt, std::nullopt},
                                    {std::string(30, 'M'), std::nullopt, std::nullopt},
                                    {"tail", std::nullopt, std::nullopt}};
    EXPECT_EQ(typesetter.layout(runs, style).size().width, cut);
    // A text within the bound is untouched.
    EXPECT_LT(typesetter.layout(std::string(most, 'M'), style).size().width, cut);
}
