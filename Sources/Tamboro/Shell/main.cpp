// The process entry: registers the fonts, runs a developer mode or refuses a
// bad command line, keeps a second copy off a data folder in use, and
// otherwise runs the app until it is asked to quit.

#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "Platform/Fonts.hpp"
#include "Platform/Shell/AppPresence.hpp"
#include "Platform/Shell/BusSignal.hpp"
#include "Platform/Shell/MainLoop.hpp"
#include "Platform/Shell/QuitSignals.hpp"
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

int runApplication(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
    if (!platform::connectDisplay()) {
        std::cerr << "Tamboro needs an X11 display and can't open one (is DISPLAY set?), so it isn't starting.\n";
        return noDisplay;
    }
    platform::MainLoop loop;
    platform::AppPresence presence;  // a menu-bar accessory until a window opens

    AppDelegate delegate(presence, AppDelegate::Setup{arguments, folder, makeSystemServices(), {},
                                                      [&loop] { loop.quit(); }, &desktopHasTray});
    MainMenu menu([&delegate] { delegate.showSettings(); }, [&delegate] { return delegate.onBreak(); },
                  [&loop] { loop.quit(); });
    delegate.installMenu(menu.build());

    // The system's quit request arrives as a signal and takes the quit path
    // on the loop, also during a break. It is in place before the launch
    // reads the data files (kept short by their size limits), so a signal
    // that comes meanwhile quits as soon as the loop runs.
    platform::QuitSignalWatch quitSignals([&delegate](int) { delegate.quitRequested(); });

    delegate.launch();
    loop.run();
    delegate.shutDown();
    return 0;
}

int refuseFolder(const std::filesystem::path& folder, const std::string& reason) {
    std::cerr << "Tamboro can't use the data folder " << folder.string() << " (" << reason
              << "), so it isn't starting.\n";
    return folderUnusable;
}

int start(const std::vector<std::string>& arguments, const std::vector<std::string>& options) {
    const std::filesystem::path folder = Storage::defaultDirectory();
    if (folder.empty()) {
        std::cerr << "Tamboro can't find your home folder (HOME is empty and the user database has none), "
                     "so it isn't starting. Set PLUMI_DATA_DIR to a folder for its data.\n";
        return folderUnusable;
    }
    // Its files are its own: a link could send the records anywhere.
    if (const auto linked = Storage::linkedFiles(folder); !linked.empty())
        return refuseFolder(folder, linked.front() + " is a symbolic link, and Tamboro keeps only plain files there");
    DataFolderLock::Attempt attempt = DataFolderLock::acquire(folder);
    switch (attempt.status) {
        case DataFolderLock::Status::heldByAnotherCopy:
            // The running copy acts on the start options (opening its settings).
            platform::postBusSignal(DataFolderLock::anotherCopyStarted, folder.string(), options);
            std::cout << "Tamboro is already running on " << folder.string()
                      << ". Set PLUMI_DATA_DIR to another folder to run a second copy.\n"
                      << std::flush;
            return 0;
        case DataFolderLock::Status::failed:
            // Running unguarded could let two copies overwrite each other's files.
            return refuseFolder(folder, attempt.reason);
        case DataFolderLock::Status::acquired: break;
    }
    // A crash mid-write leaves a temporary file; only the holder may clear them.
    Storage::removeStaleTemporaries(folder);
    // The lock is held until the loop has returned and the final saves are done.
    return runApplication(arguments, folder);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    platform::registerBundledFonts();
    const LaunchDecision decision = decideLaunch(arguments);
    if (const auto* run = std::get_if<ModeRun>(&decision)) return runDeveloperMode(*run);
    if (const auto* refusal = std::get_if<Refusal>(&decision)) {
        std::cerr << refusal->message << '\n';
        return refusal->status;
    }
    if (const auto* answer = std::get_if<Answer>(&decision)) {
        std::cout << answer->text << std::flush;
        return 0;
    }
    // The review rewrites settings and records breaks: it refuses before
    // the app opens a data folder that is not a scratch one.
    if (e2e::asksForReview(arguments) && e2e::refuseReviewBeforeStart(arguments, std::cout)) return 0;
    return start(arguments, std::get<NormalStart>(decision).options);
}
