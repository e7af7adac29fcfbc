// What "Add an app" reads from the application folders: any app can write
// there, so a pipe, a device or a huge file in an entry's place is passed
// over at once and costs no memory, while a real entry, also one reached
// through a link (as Flatpak exports them), is listed.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Support/TempFolder.hpp"
#include "Tamboro/System/Processes/DesktopEntries.hpp"
#include "Tamboro/UI/Settings/AppPicker.hpp"

using namespace plumi;
using namespace plumi::settingsui;
namespace fs = std::filesystem;

namespace {

std::string entryText(const std::string& name) {
    return "[Desktop Entry]\nType=Application\nExec=true\nName=" + name + "\n";
}

// An entry of exactly `size` bytes: a real one padded with comment lines.
void writeEntryOfSize(const fs::path& file, const std::string& name, std::size_t size) {
    std::string text = entryText(name);
    while (text.size() < size) {
        const std::size_t line = std::min<std::size_t>(4096, size - text.size());
        text += "#" + std::string(line > 1 ? line - 2 : 0, 'x') + (line > 1 ? "\n" : "");
    }
    std::ofstream(file, std::ios::binary) << text;
    ASSERT_EQ(fs::file_size(file), size);
}

long peakKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

TEST(AppPickerEntries, PipesDevicesAndHugeFilesArePassedOverAtOnce) {
    testsupport::TempFolder temp;
    const fs::path folder = temp / "applications";
    fs::create_directories(folder);
    std::ofstream(folder / "good.desktop") << entryText("Good App");
    // Elsewhere, reached through a link, as Flatpak's exports are.
    std::ofstream(temp / "exported.desktop") << entryText("Exported App");
    fs::create_symlink(temp / "exported.desktop", folder / "exported.desktop");
    writeEntryOfSize(folder / "at-the-limit.desktop", "Large App", DesktopEntries::largestEntry);
    writeEntryOfSize(folder / "past-the-limit.desktop", "Too Large App", DesktopEntries::largestEntry + 1);
    // 2 GB, all but its first lines a hole: nothing on disk, all of it to read.
    {
        std::ofstream(folder / "huge.desktop") << entryText("Huge App");
        fs::resize_file(folder / "huge.desktop", std::uintmax_t{2} << 30);
    }
    fs::create_symlink(folder / "huge.desktop", folder / "huge-link.desktop");
    ASSERT_EQ(::mkfifo((folder / "pipe.desktop").c_str(), 0600), 0);
    fs::create_symlink(folder / "pipe.desktop", folder / "pipe-link.desktop");
    fs::create_symlink("/dev/zero", folder / "zero.desktop");

    const long before = peakKilobytes();
    const auto start = std::chrono::steady_clock::now();
    const std::vector<PickableApp> apps = pickableApps(DesktopEntries({folder}));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<std::string> names;
    for (const PickableApp& app : apps) names.push_back(app.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Exported App", "Good App", "Large App"}));
    // The huge file read whole took gigabytes and seconds.
    EXPECT_LT(peakKilobytes() - before, 64 * 1024) << "kilobytes more at the peak";
    EXPECT_LT(seconds, 1.0);
}
