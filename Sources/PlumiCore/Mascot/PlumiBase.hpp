#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "PlumiCore/Foundation/JsonValue.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/Mascot/EnumCases.hpp"

namespace plumi {

// The day's flavor: body colour and shape family. Declaration order matters:
// it is the order of allCases, it breaks ties when today's flavor is chosen,
// and the everyday flavors (plain ... matcha) come before the special ones.
enum class PlumiBase : std::uint8_t {
    plain,
    sakura,
    kinako,
    isobe,
    yuzu,
    azuki,
    imo,
    yomogi,
    ramune,
    hojicha,
    mame,
    kuri,
    strawberry,
    mitarashi,
    hanami,
    blackSesame,
    peach,
    matcha,
    vanilla,
    taro,
    pandan,
    coconut,
    mango,
    blueberry,
    cocoa,
    thaiTea,
};

// A flavor's colour family; only used to compare flavors.
enum class PlumiTone : std::uint8_t {
    white,
    green,
    pink,
    rose,
    brown,
    tan,
    yellow,
    gray,
    aqua,
    lavender,
    blue,
    orange
};

template <>
struct EnumCases<PlumiBase> {
    static constexpr std::array all{
        PlumiBase::plain,       PlumiBase::sakura,  PlumiBase::kinako,     PlumiBase::isobe,     PlumiBase::yuzu,
        PlumiBase::azuki,       PlumiBase::imo,     PlumiBase::yomogi,     PlumiBase::ramune,    PlumiBase::hojicha,
        PlumiBase::mame,        PlumiBase::kuri,    PlumiBase::strawberry, PlumiBase::mitarashi, PlumiBase::hanami,
        PlumiBase::blackSesame, PlumiBase::peach,   PlumiBase::matcha,     PlumiBase::vanilla,   PlumiBase::taro,
        PlumiBase::pandan,      PlumiBase::coconut, PlumiBase::mango,      PlumiBase::blueberry, PlumiBase::cocoa,
        PlumiBase::thaiTea,
    };
};

// The stored form ("black-sesame", "thai-tea", else the case name).
std::string_view rawValue(PlumiBase base);
// The display name ("Black Sesame", "Thai Tea", "Mame", "Sakura", ...).
std::string_view name(PlumiBase base);
PlumiTone tone(PlumiBase base);
bool isSpecial(PlumiBase base);

// Whether two flavors look too much alike to appear on consecutive days.
// Symmetric; every flavor looks like itself.
bool looksLike(PlumiBase a, PlumiBase b);

// The 18 everyday flavors and the 8 special ones, in declaration order.
// Only the everyday ones take part in the choice of today's flavor.
const std::vector<PlumiBase>& dailyBases();
const std::vector<PlumiBase>& specialBases();

// Decoding never fails on the text: an unknown flavor reads as vanilla.
PlumiBase plumiBaseDecoding(std::string_view raw);
// As above for a JSON value; nothing when the value is not a string.
std::optional<PlumiBase> plumiBaseFromJson(const json::Json& value);
json::Json toJson(PlumiBase base);

}  // namespace plumi
