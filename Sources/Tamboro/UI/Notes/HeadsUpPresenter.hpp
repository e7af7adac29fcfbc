#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Tamboro/App/NotesModel.hpp"
#include "Tamboro/App/Services/Presenters.hpp"
#include "Tamboro/UI/Design/NotePresence.hpp"
#include "Tamboro/UI/Notes/FloatingPanel.hpp"
#include "Tamboro/UI/Notes/HeadsUpView.hpp"
#include "Tamboro/UI/Notes/NoteCountdown.hpp"

namespace plumi {

// The heads-up note near the top-right corner of the working screen: shows
// the coming break for the time the settings give it, holds while the
// pointer rests on it, greets on hover, answers in place and leaves.
// Main thread only.
class HeadsUpPresenter final : public HeadsUpController {
public:
    struct Shown {
        std::shared_ptr<FloatingPanel> panel;
        std::shared_ptr<NotePresence> presence;
        std::shared_ptr<HeadsUpAnswer> answer;
    };

    HeadsUpPresenter(NotesModel& model, NoteDesk& desk);
    ~HeadsUpPresenter() override;
    HeadsUpPresenter(const HeadsUpPresenter&) = delete;
    HeadsUpPresenter& operator=(const HeadsUpPresenter&) = delete;

    void show() override;
    void hide() override;
    void answer(const Toast& toast) override;
    void updateSharing() override;
    // The card's hover report.
    void hover(bool inside);

    const std::optional<Shown>& shown() const { return shown_; }
    const NoteCountdown* countdown() const { return countdown_.get(); }
    const PlumiHello& hello() const { return *hello_; }
    Time helloDone() const { return helloDone_; }

    static constexpr platform::Size cardSize{410, 132};
    static constexpr platform::Size panelSize{438, 160};
    // The panel origin for a visible frame: the card 12 from the right edge
    // and 6 below the top.
    static platform::Point origin(const platform::Rect& visibleFrame);

private:
    SharingType sharingType() const;
    double greetingLength() const;

    NotesModel& model_;
    NoteDesk& desk_;
    std::optional<Shown> shown_;
    std::unique_ptr<NoteCountdown> countdown_;
    std::shared_ptr<PlumiHello> hello_ = std::make_shared<PlumiHello>();
    Time helloDone_ = HeadsUpAnswer::distantPast();
    std::shared_ptr<PlumiViewState> plumi_;
    std::uint64_t subscription_ = 0;
    std::shared_ptr<HeadsUpPresenter*> self_;
};

}  // namespace plumi
