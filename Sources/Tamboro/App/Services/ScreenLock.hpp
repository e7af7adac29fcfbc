#pragma once

#include "Tamboro/System/Bus/ScreenLock.hpp"

namespace plumi::app {

using ScreenLock = plumi::ScreenLock;

}  // namespace plumi::app
