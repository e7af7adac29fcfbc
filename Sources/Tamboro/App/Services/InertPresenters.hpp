#pragma once

// Presenters that show nothing: the model holds these until the shell
// attaches the real ones and again after they are gone, so it never asks
// whether a surface exists.

#include <optional>

#include "Tamboro/App/Services/Presenters.hpp"

namespace plumi::app::inert {

class StatusItem final : public StatusItemController {
public:
    void refresh() override {}
    void toggle() override {}
    bool popoverShown() const override { return false; }
    void closePopover() override {}
};

class HeadsUp final : public HeadsUpController {
public:
    void show() override {}
    void hide() override {}
    void answer(const Toast&) override {}
    void updateSharing() override {}
};

class BreakScreen final : public BreakScreenPresenting {
public:
    void show(const ActiveBreak&) override {}
    void hide(const std::optional<BreakScreenPhase>&) override {}
};

class Toasts final : public ToastController {
public:
    void show(const Toast&) override {}
    void updateSharing() override {}
};

// Remembers its size like a shown pill would, so the model's own size
// bookkeeping reads the same with or without a window.
class Countdown final : public CountdownController {
public:
    void show() override { shown_ = pillSize; }
    void hide() override { shown_.reset(); }
    void updateSharing() override {}
    std::optional<Size> shownSize() const override { return shown_; }
    void setShownSize(Size size) override {
        if (shown_) shown_ = size;
    }

private:
    std::optional<Size> shown_;
};

struct Presenters {
    StatusItem statusItem;
    HeadsUp headsUp;
    BreakScreen overlay;
    Toasts toasts;
    Countdown countdown;
};

}  // namespace plumi::app::inert
