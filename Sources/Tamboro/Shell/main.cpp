// The process entry: registers the fonts, runs a developer mode or refuses a
// bad command line, keeps a second copy off a data folder in use, and
// otherwise runs the app until it is asked to quit.

#include <iostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Platform/Fonts.hpp"
#include "Platform/Shell/AppPresence.hpp"
#include "Platform/Shell/BusSignal.hpp"
#include "Platform/Shell/DisplayLoss.hpp"
#include "Platform/Shell/FreedMemory.hpp"
#include "Platform/Shell/MainLoop.hpp"
#include "Platform/Shell/QuitSignals.hpp"
#include "Platform/Shell/SystemClock.hpp"
#include "PlumiCore/Storage/DataFolderLock.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/Shell/AppDelegate.hpp"
#include "Tamboro/Shell/SystemServices.hpp"
#include "Tamboro/Tools/DeveloperModes.hpp"
#include "Tamboro/App/MainMenu.hpp"
#include "Tamboro/Tools/LaunchDecision.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewGate.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewText.hpp"
#include "Tamboro/System/X11/DesktopTray.hpp"

namespace {

using namespace plumi;

// The status of a start that cannot use its data folder (EX_CANTCREAT).
constexpr int folderUnusable = 73;
// The status of a start without a display to show the app on.
constexpr int noDisplay = 1;
// The developer modes draw from this seed, so their stills repeat run to run.
constexpr std::uint64_t modeSeed = 58;

// Second starts on the data folder, heard from before the app takes the
// folder: one that finds the folder taken is never missed, however soon
// after the launch it comes. Those heard before the app has launched wait
// for it.
class SecondStarts {
public:
    explicit SecondStarts(const std::filesystem::path& folder)
        : listener_(DataFolderLock::anotherCopyStarted, folder.string(),
                    [this](const std::vector<std::string>& options) { heard(options); }) {}
    void handTo(AppDelegate* delegate) {
        delegate_ = delegate;
        if (delegate_ == nullptr) return;
        for (const auto& options : std::exchange(waiting_, {})) delegate_->anotherCopyStarted(options);
    }

private:
    void heard(const std::vector<std::string>& options) {
        if (delegate_ != nullptr) delegate_->anotherCopyStarted(options);
        else waiting_.push_back(options);
    }

    AppDelegate* delegate_ = nullptr;
    std::vector<std::vector<std::string>> waiting_;
    platform::BusSignalListener listener_;
};

int runApplication(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                   SecondStarts& secondStarts) {
    // The one clock of the process: the model, the notes and the sensors read it.
    const Clock clock = platform::systemClock();
    platform::MainLoop loop;
    platform::AppPresence presence;  // a menu-bar accessory until a window opens

    AppDelegate delegate(
        presence,
        AppDelegate::Setup{
            arguments, folder, makeSystemServices(clock), {}, [&loop] { loop.quit(); }, &desktopHasTray, clock, false});
    MainMenu menu([&delegate](AppWindowKind kind) { delegate.open(kind); }, [&delegate] { return delegate.onBreak(); },
                  [&loop] { loop.quit(); });
    delegate.installMenu(menu.build());

    // The system's quit request arrives as a signal and takes the quit path
    // on the loop, also during a break. It is in place before the launch
    // reads the data files; a signal that comes meanwhile cuts the reading
    // of a long history short, and the app quits as soon as the loop runs.
    // (Before this point a quit signal ends the process as it does by default.)
    platform::QuitSignalWatch quitSignals([&delegate](int) { delegate.quitRequested(); });
    Storage::stopReadingWhen([] { return platform::quitSignalArrived(); });
    // The X server going away ends the app as a quit signal would, saving
    // first; no window can come back, and Xlib allows no return.
    platform::DisplayLossWatch displayLoss([&delegate](const std::string& display) {
        delegate.shutDown();
        std::cerr << "Tamboro lost its X11 display " << display << ", so it saved your breaks and quit.\n";
        return noDisplay;
    });

    delegate.launch();
    secondStarts.handTo(&delegate);
    loop.run();
    secondStarts.handTo(nullptr);
    delegate.shutDown();
    return e2e::reviewExitStatus();
}

int refuseFolder(const std::filesystem::path& folder, const std::string& reason) {
    std::cerr << "Tamboro can't use the data folder " << folder.string() << " (" << reason
              << "), so it isn't starting.\n";
    return folderUnusable;
}

int tellRunningCopy(const std::filesystem::path& folder, const std::vector<std::string>& options) {
    // The running copy acts on the start options, and without a tray it
    // opens its menu as a window; the line is for whoever started this one
    // from a terminal, whatever the running copy shows.
    platform::postBusSignal(DataFolderLock::anotherCopyStarted, folder.string(), options);
    std::cout << "Tamboro is already running on " << folder.string()
              << ". Set PLUMI_DATA_DIR to another folder to run a second copy.\n"
              << std::flush;
    return 0;
}

std::string whatItIs(std::filesystem::file_type type) {
    using Type = std::filesystem::file_type;
    switch (type) {
        case Type::symlink: return "a symbolic link";
        case Type::fifo: return "a named pipe";
        case Type::socket: return "a socket";
        case Type::block:
        case Type::character: return "a device";
        case Type::directory: return "a folder";
        default: return "not a plain file";
    }
}

int start(const std::vector<std::string>& arguments, const std::vector<std::string>& options) {
    const std::filesystem::path folder = Storage::defaultDirectory();
    if (folder.empty()) {
        std::cerr << "Tamboro can't find your home folder (HOME is empty and the user database has none), "
                     "so it isn't starting. Set PLUMI_DATA_DIR to a folder for its data.\n";
        return folderUnusable;
    }
    // Its files are its own: a link could send the records anywhere, a
    // named pipe would swallow them. Looked at without touching anything.
    if (const auto unplain = Storage::unplainFiles(folder); !unplain.empty())
        return refuseFolder(folder, unplain.front().name + " is " + whatItIs(unplain.front().type) +
                                        ", and Tamboro keeps only plain files there");
    platform::keepFewAllocatorArenas();
    // Nothing is made in the folder before the app knows it can show itself;
    // a second copy has nothing to make and only tells the running one.
    if (!platform::connectDisplay()) {
        if (DataFolderLock::heldElsewhere(folder)) return tellRunningCopy(folder, options);
        std::cerr << "Tamboro needs an X11 display and can't open one (is DISPLAY set?), so it isn't starting.\n";
        return noDisplay;
    }
    SecondStarts secondStarts(folder);
    DataFolderLock::Attempt attempt = DataFolderLock::acquire(folder);
    switch (attempt.status) {
        case DataFolderLock::Status::heldByAnotherCopy: return tellRunningCopy(folder, options);
        case DataFolderLock::Status::failed:
            // Running unguarded could let two copies overwrite each other's files.
            return refuseFolder(folder, attempt.reason);
        case DataFolderLock::Status::acquired: break;
    }
    // A crash mid-write leaves a temporary file; only the holder may clear them.
    Storage::removeStaleTemporaries(folder);
    // The lock is held until the loop has returned and the final saves are done.
    return runApplication(arguments, folder, secondStarts);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    platform::registerBundledFonts();
    const LaunchDecision decision = decideLaunch(arguments);
    if (const auto* run = std::get_if<ModeRun>(&decision)) {
        ModeRun handed = *run;
        handed.clock = platform::systemClock();
        handed.random = seededRandomIndex(modeSeed);
        return runDeveloperMode(handed);
    }
    if (const auto* refusal = std::get_if<Refusal>(&decision)) {
        std::cerr << refusal->message << '\n';
        return refusal->status;
    }
    // The review rewrites settings and records breaks: it refuses before
    // the app opens a data folder that is not a scratch one.
    if (e2e::asksForReview(arguments) &&
        e2e::refuseReviewBeforeStart(arguments, std::cout, platform::systemClock().monotonic))
        return e2e::reviewRefusedStatus;
    return start(arguments, std::get<NormalStart>(decision).options);
}
