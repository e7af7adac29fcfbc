#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "PlumiCore/Mascot/EnumCases.hpp"

namespace plumi {

// The face a Plumi wears. Raw values are the case names.
enum class PlumiExpression : std::uint8_t { content, happy, sleepy, curious, bashful, surprised, focused, wink };

template <>
struct EnumCases<PlumiExpression> {
    static constexpr std::array all{
        PlumiExpression::content, PlumiExpression::happy,     PlumiExpression::sleepy,  PlumiExpression::curious,
        PlumiExpression::bashful, PlumiExpression::surprised, PlumiExpression::focused, PlumiExpression::wink,
    };
};

std::string_view rawValue(PlumiExpression expression);

}  // namespace plumi
