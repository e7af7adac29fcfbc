#pragma once

#include <string>

#include "Platform/TextStyle.hpp"
#include "Platform/View/View.hpp"

namespace plumi {

// A text set verbatim in one font, lines aligned as asked, with extra space
// between lines (negative tightens).
platform::View socialText(const std::string& text, const platform::Font& font,
                          platform::TextAlignment alignment = platform::TextAlignment::center, double lineSpacing = 0);

}  // namespace plumi
