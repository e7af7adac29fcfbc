/*
 * Pins palette colours as literals, so a changed colour has to be changed here too: one test walks
 * the flavours for their ink and an opaque body, the other compares body, shade and light for six
 * of them.
 */
#include <gtest/gtest.h>

#include "PlumiCore/Mascot/EnumCases.hpp"
#include "Tamboro/Plumi/PlumiPalette.hpp"

namespace plumi {
namespace {

using platform::Color;
using SoftPlumi::palette;

TEST(MascotPalettes, InkIsTheDefaultExceptForBlackSesame) {
    EXPECT_EQ(SoftPlumi::defaultInk(), Color::rgb(0x73585C));
    for (PlumiBase base : allCases<PlumiBase>()) {
        // A newly added flavour is held to the default ink until it gets a case of its own here.
        const Color expected = base == PlumiBase::blackSesame ? Color::rgb(0x48414E) : Color::rgb(0x73585C);
        EXPECT_EQ(palette(base).ink, expected) << name(base);
        EXPECT_EQ(palette(base).body.alpha, 1) << name(base);
    }
}

TEST(MascotPalettes, RowsOfTheTable) {
    struct Row {
        PlumiBase base;
        std::uint32_t body, shade, light;
    };
    const Row rows[] = {
        {PlumiBase::plain, 0xF9F5EE, 0xE3DACB, 0xFFFFFF},       {PlumiBase::ramune, 0x9ADFDE, 0x65C1C3, 0xE2F8F6},
        {PlumiBase::mame, 0xF4EFE6, 0xDDD4C4, 0xFFFFFF},        {PlumiBase::hanami, 0xF6F1E6, 0xDED6C6, 0xFFFFFF},
        {PlumiBase::blackSesame, 0xAAA5AF, 0x85818F, 0xDDD8DE}, {PlumiBase::thaiTea, 0xDFA87E, 0xC5875B, 0xF7DBBA},
    };
    for (const Row& row : rows) {
        // A mismatch does not end the loop, so the flavour's name is added to tell the rows apart.
        EXPECT_EQ(palette(row.base).body, Color::rgb(row.body)) << name(row.base);
        EXPECT_EQ(palette(row.base).shade, Color::rgb(row.shade)) << name(row.base);
        EXPECT_EQ(palette(row.base).light, Color::rgb(row.light)) << name(row.base);
    }
    EXPECT_EQ(SoftPlumi::artInk(), Color::rgb(0x141418));
}

}  // namespace
}  // namespace plumi
