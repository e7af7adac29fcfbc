#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Platform/View/View.hpp"
#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

class SmartPauseWaiting;

// "Don't wait this time": the break stops waiting for the smart pause that
// holds it, until the next break.
struct DontWaitButton {
    SmartPauseWaiting* model = nullptr;
    SmartActivity activity;

    // "the call", "the share", ... or the focus app's name.
    static std::string words(const SmartActivity& activity);
    std::string helpText() const;
    std::string accessibilityHint() const;
    void press() const;
    platform::View view() const;
};

// The "Not waiting" tag with Undo, once the user chose not to wait.
struct NotWaitingControls {
    SmartPauseWaiting* model = nullptr;
    bool saysHowLong = false;

    static constexpr const char* accessibilityLabel = "Not waiting until your next break";
    std::string undoHelp() const;
    void undo() const;
    // The tag group, then the Undo button, for the caller's stack.
    platform::View tag() const;
    platform::View undoButton() const;
};

}  // namespace plumi
