#pragma once

#include <functional>
#include <string>

#include "Platform/View/Environment.hpp"
#include "Platform/View/Input.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewFunction.hpp"

namespace plumi::platform {

// An interactive view: the host routes clicks, drags and keys for `id` to
// its actions, and rebuilds the label from the control's current state.
// The whole frame takes hits unless a content shape narrows it.
class Control : public View {
public:
    Control(std::string id, ControlActions actions, ViewFunction<View(const ControlState&)> label);
};

// A control that runs `action` when clicked.
class Button : public Control {
public:
    Button(std::string id, std::function<void()> action, std::function<View(const ControlState&)> label);
    Button(std::string id, std::function<void()> action, View label);
};

// Makes the controls inside the window's default: Return presses it when
// the focused control did not use the key.
inline const EnvironmentKey<bool> defaultActionKey{false};
View defaultAction(const View& control);

}  // namespace plumi::platform
