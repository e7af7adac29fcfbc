#pragma once

#include <string>
#include <vector>

#include "Platform/View/TextSettings.hpp"
#include "Platform/View/View.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi {

struct Stat {
    std::string value;
    std::string label;
};

// One run of "value label · value label …": values bold in Role.text,
// labels and separators in Role.textMuted, all in the token's font and
// tracking. The case is kept as written, even for the label token.
struct StatLine {
    std::vector<Stat> stats;
    TypeToken token = TypeToken::callout;

    // The run, piece by piece.
    std::vector<platform::TextSpan> spans() const;
    platform::View view() const;
};

}  // namespace plumi
