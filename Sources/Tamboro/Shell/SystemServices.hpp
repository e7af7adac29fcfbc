#pragma once

// The composition root's choice of services: the Linux implementations of
// what the app model runs on.

#include "PlumiCore/Foundation/Clock.hpp"
#include "Tamboro/App/AppModel.hpp"

namespace plumi {

// The session's input, the smart-pause detector, the sounds, the sleep hold,
// the screen lock, the login item, the front app, the announcer and the main
// loop's scheduler.
// All of them, and the model, read `clock`.
AppModel::Services makeSystemServices(const Clock& clock);

}  // namespace plumi
