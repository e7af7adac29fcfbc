#pragma once

// The small pieces every section of the token sheet is made of.

#include <string>

#include "Platform/View/View.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi {

// Text in a type token, coloured textMuted.
platform::View muted(const platform::View& text, TypeToken token);
// A section: its title in the label style above its content.
platform::View section(const std::string& title, const platform::View& content);
// A sample tile: the content, its title in bold callout, its note in caption.
platform::View level(const std::string& title, const std::string& note, const platform::View& content,
                     const std::string& noteId = {});

}  // namespace plumi
