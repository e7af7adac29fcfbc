#pragma once

#include <functional>
#include <memory>

#include "Platform/View/Environment.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "PlumiCore/Foundation/Scheduler.hpp"

typedef struct _GtkWindow GtkWindow;

namespace plumi {

class ShareExport;
class ShareSheet;
namespace platform {
class SheetWindow;
class ViewResources;
}  // namespace platform

// Presents the share sheet of a recap as a modal dialog over a window: one
// sheet at a time, fresh for every press of the share button, starting on a
// tall picture. Closing it (Done, Escape, the window's close button) stops a
// video being made. Main thread only.
class SharePresenter {
public:
    struct Setup {
        ShareExport* exporter = nullptr;
        std::shared_ptr<Scheduler> scheduler;
        std::function<Time()> clock;
        Calendar calendar;
        platform::ViewResources* resources = nullptr;
        platform::Environment environment;
    };

    explicit SharePresenter(Setup setup);
    ~SharePresenter();
    SharePresenter(const SharePresenter&) = delete;
    SharePresenter& operator=(const SharePresenter&) = delete;

    // What the sheet says when "Open With Another App…" finds no chooser.
    static constexpr const char* noChooserWords = "No app chooser on this desktop. Try Save\u2026";

    void present(GtkWindow* parent, const Recap& recap);
    void close();

    ShareSheet* sheet() { return sheet_.get(); }
    platform::SheetWindow* window() { return window_.get(); }

private:
    Setup setup_;
    std::unique_ptr<ShareSheet> sheet_;
    std::unique_ptr<platform::SheetWindow> window_;
    LifetimeGuard alive_;
};

}  // namespace plumi
