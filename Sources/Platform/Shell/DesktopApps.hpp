#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Image.hpp"

namespace plumi::platform {

// An installed application as the desktop knows it: its name and its icon
// from the icon theme.
struct InstalledApp {
    std::string name;
    std::shared_ptr<const Image> icon;  // none when the theme has none
};

// The app of a list entry: the desktop entry with that id; else, for a plain
// name (not empty, without "/"), the entry with that id in lower case or
// whose name it is. The icon is `pixels` square. Nothing when not installed.
// Reads the desktop entries each time, so an app installed or removed shows
// at the next look; only regular files (through links) of at most 1 MiB, so
// a pipe or a huge file in an applications folder is passed over. Main
// thread only (the icon theme needs GTK).
std::optional<InstalledApp> findDesktopApp(const std::string& entry, int pixels);

// The icon a desktop entry's Icon key names (a theme name or a file's
// absolute path), `pixels` square; none when the theme has none, or when
// the file is no regular file or larger than 8 MiB. Main thread only.
std::shared_ptr<const Image> desktopIcon(const std::string& icon, int pixels);

}  // namespace plumi::platform
