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
#include "Tamboro/Tools/DeveloperModes.hpp"
#include "Tamboro/App/MainMenu.hpp"
#include "Tamboro/Tools/LaunchDecision.hpp"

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

    AppDelegate delegate(presence, AppDelegate::Setup{arguments, folder, AppDelegate::systemServices(), {},
                                                      [&loop] { loop.quit(); }});
    MainMenu menu([&delegate] { delegate.showSettings(); }, [&delegate] { return delegate.onBreak(); },
                  [&loop] { loop.quit(); });
    delegate.installMenu(menu.build());

    // The system's quit request arrives as a signal and takes the quit path
    // on the loop, also during a break.
    platform::QuitSignalWatch quitSignals([&delegate](int) { delegate.quitRequested(); });

    delegate.didFinishLaunching();
    loop.run();
    delegate.willTerminate();
    return 0;
}

int start(const std::vector<std::string>& arguments) {
    const std::filesystem::path folder = Storage::defaultDirectory();
    DataFolderLock::Attempt attempt = DataFolderLock::acquire(folder);
    switch (attempt.status) {
        case DataFolderLock::Status::heldByAnotherCopy:
            platform::postBusSignal(DataFolderLock::anotherCopyStarted, folder.string());
            std::cout << "Tamboro is already running on " << folder.string()
                      << ". Set PLUMI_DATA_DIR to another folder to run a second copy.\n"
                      << std::flush;
            return 0;
        case DataFolderLock::Status::failed:
            // Running unguarded could let two copies overwrite each other's files.
            std::cerr << "Tamboro can't use the data folder " << folder.string() << " (" << attempt.reason
                      << "), so it isn't starting.\n";
            return folderUnusable;
        case DataFolderLock::Status::acquired: break;
    }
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
    return start(arguments);
}
