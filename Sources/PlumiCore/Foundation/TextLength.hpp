#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plumi {

// The text cut after its first `most` characters (Unicode code points of
// UTF-8), never inside one; shorter texts come back unchanged. Names and
// titles a user can type or hand-edit are kept short with it, so no view
// ever lays out an unbounded text.
std::string cappedCharacters(std::string_view text, std::size_t most);

}  // namespace plumi
