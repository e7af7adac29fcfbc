#pragma once

// The composition root's choice of services: the Linux implementations of
// what the app model runs on.

#include "Tamboro/App/AppModel.hpp"

namespace plumi {

// The session's input, the smart-pause detector, the sounds, the sleep hold,
// the screen lock, the login item, the front app, the announcer and the main
// loop's scheduler.
AppModel::Services makeSystemServices();

}  // namespace plumi
