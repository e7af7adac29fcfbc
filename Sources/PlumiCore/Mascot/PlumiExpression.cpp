/*
 * Looks up an expression's stored text by enum value, so the list must keep the declaration order.
 */
#include "PlumiCore/Mascot/PlumiExpression.hpp"

namespace plumi {

std::string_view rawValue(PlumiExpression expression) {
    static constexpr std::array<std::string_view, 8> raws{"content", "happy",     "sleepy",  "curious",
                                                          "bashful", "surprised", "focused", "wink"};
    return raws[static_cast<std::size_t>(expression)];
}

}  // namespace plumi
