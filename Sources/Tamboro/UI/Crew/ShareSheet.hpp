#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Geometry.hpp"
#include "Platform/View/Input.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "Tamboro/App/Scheduler.hpp"
#include "Tamboro/UI/Crew/ShareScript.hpp"

namespace plumi {

class ShareExport;
class ShareVideoJob;

// What the share sheet needs of the app and of the desktop.
struct ShareSheetServices {
    ShareExport* exporter = nullptr;
    // The status words' clearing and the progress of a video being made.
    std::shared_ptr<Scheduler> scheduler;
    std::function<Time()> clock;
    Calendar calendar;
    // Asks the host to draw again.
    std::function<void()> invalidate;
    // Closes the sheet.
    std::function<void()> dismiss;
    // Where to save a copy (the native save dialog); calls back with the
    // place, or nothing when cancelled.
    std::function<void(const std::filesystem::path&, ShareFormat,
                       std::function<void(std::optional<std::filesystem::path>)>)>
        chooseSaveTarget;
    // Puts the file on the clipboard; false when that failed.
    std::function<bool(const std::filesystem::path&, ShareFormat)> copyToClipboard;
    // The share picker's stand-in, opened under the Share… button; the
    // host finds the button where it last laid it out and, without one,
    // opens nothing.
    std::function<void(const std::filesystem::path&)> share;
};

// The dialog in which a week's or a month's crew is shared: picture or
// 8-second video, wide or tall card, a live preview of the card as it will
// come out, its pixel size, and Done, Copy, Save… and Share…. The video is
// made off the main thread; the sheet polls its progress. Main thread only.
class ShareSheet {
public:
    enum class Action { share, save, copy };
    static constexpr double width = 600;
    static constexpr double previewHeight = 400;
    static constexpr double saidSeconds = 3.0;
    static constexpr double fadeSeconds = 0.2;
    // Ids of the controls, for the host's anchor and for tests.
    static constexpr const char* shareButtonId = "share.share";

    ShareSheet(Recap recap, ShareFormat format, ShareShape shape, std::optional<double> frozenAt,
               ShareSheetServices services);
    ~ShareSheet();
    ShareSheet(const ShareSheet&) = delete;
    ShareSheet& operator=(const ShareSheet&) = delete;

    // The sheet came on screen: empties the share folder of earlier files
    // and measures the wide card.
    void appeared();
    // The sheet went: a video being made stops.
    void disappeared();

    platform::View view();
    // Escape presses Done; Return presses Share… when it is enabled.
    bool key(const platform::KeyEvent& key);

    platform::Size cardSize() const;
    std::string caption() const;
    platform::View moving(double t) const;

    void run(Action action);
    void say(std::string words);

    void setReduceMotion(bool on) { reduceMotion_ = on; }

    // State, for the host and tests.
    ShareFormat format() const { return format_; }
    ShareShape shape() const { return shape_; }
    const std::optional<double>& making() const { return making_; }
    const std::optional<std::string>& said() const { return said_; }
    const Recap& recap() const { return recap_; }

private:
    void made(Action action, ShareFormat format, const std::filesystem::path& file);
    void failed(ShareFormat format);
    void pollVideo(Action action, ShareFormat format);
    void save(const std::filesystem::path& file, ShareFormat format);
    platform::View preview() const;
    platform::View statusSlot() const;
    void changed();

    Recap recap_;
    ShareFormat format_;
    ShareShape shape_;
    std::optional<double> frozenAt_;
    ShareSheetServices services_;
    bool reduceMotion_ = false;
    Time opened_;
    std::optional<platform::Size> wide_;
    std::optional<double> making_;
    std::unique_ptr<ShareVideoJob> work_;
    std::optional<std::string> said_;
    Time saidAt_;
    // The words fading out after they were cleared.
    std::optional<std::string> fading_;
    Time fadingSince_;
    LifetimeGuard alive_;
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace plumi
