#pragma once

#include "PlumiCore/Sensing/DetectorStatus.hpp"

namespace plumi::app {

// What the smart-pause detector saw at its last look; the detection rules own it.
using DetectorStatus = plumi::DetectorStatus;

}  // namespace plumi::app
