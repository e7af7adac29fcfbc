#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Tamboro/App/NotesModel.hpp"
#include "Tamboro/App/Services/Presenters.hpp"
#include "Tamboro/UI/Design/NotePresence.hpp"
#include "Tamboro/UI/Notes/CountdownView.hpp"
#include "Tamboro/UI/Notes/FloatingPanel.hpp"
#include "Tamboro/UI/Notes/FrameTicker.hpp"

namespace plumi {

// The pill that rides next to the pointer in the last seconds before a break
// and while a typing hold lets the user finish. It never takes focus or
// clicks. Each display frame it glides after the pointer and, between the
// model's ticks, asks the model to look at the keys (every 0.1 s) and at
// dictation (every 0.25 s). Main thread only.
class CountdownPresenter final : public CountdownController {
public:
    struct Shown {
        std::shared_ptr<FloatingPanel> panel;
        std::shared_ptr<NotePresence> presence;
        std::shared_ptr<PillMemory> memory;
    };

    CountdownPresenter(NotesModel& model, NoteDesk& desk);
    ~CountdownPresenter() override;
    CountdownPresenter(const CountdownPresenter&) = delete;
    CountdownPresenter& operator=(const CountdownPresenter&) = delete;

    void show() override;
    void hide() override;
    void updateSharing() override;
    std::optional<Size> shownSize() const override;
    void setShownSize(Size size) override;

    // One display frame `dt` seconds after the last.
    void frame(double dt);

    const std::optional<Shown>& shown() const { return shown_; }
    const std::optional<platform::Point>& spot() const { return spot_; }
    bool ticking() const { return ticker_ != nullptr; }

private:
    void retireTicker();
    void place(double dt);
    void lookForTyping(double dt);
    std::optional<platform::Point> pillOrigin() const;

    NotesModel& model_;
    NoteDesk& desk_;
    std::optional<Shown> shown_;
    std::unique_ptr<FrameTicker> ticker_;
    double sinceTypingLook_ = 0;
    double sinceDictationLook_ = 0;
    std::optional<platform::Point> spot_;
    std::shared_ptr<PlumiViewState> plumi_;
    std::uint64_t subscription_ = 0;
};

}  // namespace plumi
