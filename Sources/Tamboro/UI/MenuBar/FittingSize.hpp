#pragma once

#include <optional>

#include "Platform/View/Environment.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewResources.hpp"
#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

// The size a view answers when offered `width` (or its ideal width) and its
// ideal height: what a window that shows it at its own size needs.
platform::Size fittingSize(const platform::View& view, platform::ViewResources& resources,
                           const platform::Environment& env = {}, std::optional<double> width = std::nullopt,
                           Time time = Time{});

}  // namespace plumi
