#pragma once

// The floating notes of the running app, made in one go for the delegate:
// the desk they share and the three presenters the app model drives.
//
//   auto notes = makeFloatingNotes(model);
//   model.headsUp = notes->headsUp.get();
//   model.countdown = notes->countdown.get();
//   model.toasts = notes->toasts.get();
//
// Keep `notes` alive as long as the model may call them; it must go before
// the model does.

#include <memory>

#include "Tamboro/App/NotesModel.hpp"
#include "Tamboro/UI/Notes/CountdownPresenter.hpp"
#include "Tamboro/UI/Notes/GtkNoteDesk.hpp"
#include "Tamboro/UI/Notes/HeadsUpPresenter.hpp"
#include "Tamboro/UI/Notes/ToastPresenter.hpp"

namespace plumi {

struct FloatingNotes {
    // First in, last out: the presenters and their panels use it.
    std::unique_ptr<GtkNoteDesk> desk;
    std::unique_ptr<HeadsUpPresenter> headsUp;
    std::unique_ptr<CountdownPresenter> countdown;
    std::unique_ptr<ToastPresenter> toasts;
};

// The capture reader of the model's smart-pause detector: who captures the
// screen, read under the reader's lock. Nothing is known with a detector
// that keeps no log (developer modes, tests).
GtkNoteDesk::Capturers captureReaderOf(NotesModel& model);

// With no announcer given, announcements go through the desktop's
// accessibility layer.
std::unique_ptr<FloatingNotes> makeFloatingNotes(NotesModel& model, Clock clock, GtkNoteDesk::Announce announce = {});

}  // namespace plumi
