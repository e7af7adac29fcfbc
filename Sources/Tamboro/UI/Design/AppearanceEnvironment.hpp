#pragma once

#include "Platform/View/Environment.hpp"
#include "PlumiCore/Settings/SettingsEnums.hpp"

namespace plumi {

// What a window's views start from: the system's look (reduce motion,
// contrast), with the colour scheme the app's appearance setting picks.
platform::Environment appearanceEnvironment(Appearance appearance);

}  // namespace plumi
