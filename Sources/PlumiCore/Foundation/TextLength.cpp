#include "PlumiCore/Foundation/TextLength.hpp"

namespace plumi {

std::string cappedCharacters(std::string_view text, std::size_t most) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Every byte but a continuation byte starts a character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters == most) return std::string(text.substr(0, i));
        ++characters;
    }
    return std::string(text);
}

}  // namespace plumi
