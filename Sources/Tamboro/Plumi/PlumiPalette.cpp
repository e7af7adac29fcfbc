/*
 * Maps a flavor to the colours its mascot is painted with. One switch case is picked, and pal
 * turns its packed RRGGBB numbers into colours and adds the shared face ink. The palette is
 * returned by value, while the two inks are references to constants built once.
 */
#include "Tamboro/Plumi/PlumiPalette.hpp"

#include <cstdint>

namespace plumi::SoftPlumi {
namespace {

using platform::Color;

// The arguments follow the field order of Palette. All three are plain integers, so swapping two
// still compiles and only shows in the drawing.
Palette pal(std::uint32_t body, std::uint32_t shade, std::uint32_t light) {
    return {Color::rgb(body), Color::rgb(shade), Color::rgb(light), defaultInk()};
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid.
const Color& defaultInk() {
    static const Color ink = Color::rgb(0x73585C);
    return ink;
}

const Color& artInk() {
    static const Color ink = Color::rgb(0x141418);
    return ink;
}

Palette palette(PlumiBase base) {
    switch (base) {
        case PlumiBase::plain: return pal(0xF9F5EE, 0xE3DACB, 0xFFFFFF);
        case PlumiBase::sakura: return pal(0xF8D2DC, 0xE6A8B9, 0xFFF1F5);
        case PlumiBase::kinako: return pal(0xE1CCA0, 0xC6AA74, 0xF8EBCB);
        case PlumiBase::isobe: return pal(0xF2E4C8, 0xDAC39D, 0xFFF7E8);
        case PlumiBase::yuzu: return pal(0xEBDD94, 0xCABE68, 0xFFF5CD);
        case PlumiBase::azuki: return pal(0xC897A4, 0xAA7181, 0xEBD0D5);
        case PlumiBase::imo: return pal(0xF0CF7E, 0xD8AF55, 0xFFF0C6);
        case PlumiBase::yomogi: return pal(0xA9BC8E, 0x8AA06F, 0xDCE7C8);
        case PlumiBase::ramune: return pal(0x9ADFDE, 0x65C1C3, 0xE2F8F6);
        case PlumiBase::hojicha: return pal(0xD3B39D, 0xB89176, 0xF0DCCA);
        case PlumiBase::mame: return pal(0xF4EFE6, 0xDDD4C4, 0xFFFFFF);
        case PlumiBase::kuri: return pal(0xEBCB94, 0xD2AC6C, 0xFFF0D2);
        case PlumiBase::strawberry: return pal(0xF3C5CB, 0xDB9FAE, 0xFFE5E7);
        case PlumiBase::mitarashi: return pal(0xF4E8D2, 0xDCCBAA, 0xFFF8EA);
        case PlumiBase::hanami: return pal(0xF6F1E6, 0xDED6C6, 0xFFFFFF);
        // Spelled out in full because pal would give it the shared ink; this flavor's face uses
        // 48414E.
        case PlumiBase::blackSesame:
            return {Color::rgb(0xAAA5AF), Color::rgb(0x85818F), Color::rgb(0xDDD8DE), Color::rgb(0x48414E)};
        case PlumiBase::peach: return pal(0xF0C2AD, 0xDCA58E, 0xFFE7D7);
        case PlumiBase::matcha: return pal(0xCBDCB1, 0x9DB783, 0xE9F0D8);
        case PlumiBase::vanilla: return pal(0xF3E0BA, 0xDDBE8C, 0xFFF5DD);
        case PlumiBase::taro: return pal(0xD5C9E8, 0xB0A0CD, 0xEBE4F5);
        case PlumiBase::pandan: return pal(0xACCAA0, 0x85AA7B, 0xD8EACA);
        case PlumiBase::coconut: return pal(0xF0EBDD, 0xD6CFBB, 0xFFFDF3);
        case PlumiBase::mango: return pal(0xF1CD7C, 0xDBAC53, 0xFFF0BD);
        case PlumiBase::blueberry: return pal(0xACBADD, 0x889CC8, 0xDCE4F5);
        case PlumiBase::cocoa: return pal(0xC1A08A, 0xA37C63, 0xE9D0B8);
        case PlumiBase::thaiTea: return pal(0xDFA87E, 0xC5875B, 0xF7DBBA);
    }
    // Reached only by a value outside the cases above, which gets vanilla's colours. With no
    // default label, a compiler can warn when a new flavor lacks a case.
    return pal(0xF3E0BA, 0xDDBE8C, 0xFFF5DD);
}

}  // namespace plumi::SoftPlumi
