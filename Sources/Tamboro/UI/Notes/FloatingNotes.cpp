/*
 * Builds the desk and the three presenters, which all work on that one desk through a reference,
 * so it is made first. Ownership of everything goes to the caller.
 */
#include "Tamboro/UI/Notes/FloatingNotes.hpp"

#include "Platform/Accessibility/AtkAnnouncer.hpp"

namespace plumi {

GtkNoteDesk::Capturers captureReaderOf(NotesModel& model) {
    // Holds the model by reference, so the reader must not be called once the model has gone.
    return [&model] { return model.latestCapturers(); };
}

std::unique_ptr<FloatingNotes> makeFloatingNotes(NotesModel& model, Clock clock, GtkNoteDesk::Announce announce) {
    if (!announce) {
        auto announcer = std::make_shared<platform::AtkAnnouncer>();
        announce = [announcer](const std::string& text) { announcer->announce(text); };
    }
    auto notes = std::make_unique<FloatingNotes>();
    notes->desk = std::make_unique<GtkNoteDesk>(captureReaderOf(model), std::move(announce), std::move(clock));
    notes->headsUp = std::make_unique<HeadsUpPresenter>(model, *notes->desk);
    notes->countdown = std::make_unique<CountdownPresenter>(model, *notes->desk);
    notes->toasts = std::make_unique<ToastPresenter>(model, *notes->desk);
    return notes;
}

}  // namespace plumi
