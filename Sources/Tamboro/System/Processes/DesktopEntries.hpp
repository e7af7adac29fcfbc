#pragma once

// The installed applications: desktop entries from the XDG data folders. On
// Linux an app's desktop entry stands where a bundle would: its id is the
// app's identifier, its Name the app's name, its Categories say "Game".

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plumi {

struct DesktopEntry {
    std::string id;  // "org.mozilla.firefox" (the file's id without ".desktop")
    std::filesystem::path path;
    std::string name;  // localized when the entry has the user's language
    std::string icon;
    std::vector<std::string> categories;
    std::string program;  // the executable Exec or TryExec names, as written
    std::string startupWMClass;
    // NoDisplay=true: an app all the same, but menus and pickers leave it out.
    bool noDisplay = false;
};

// Parses the [Desktop Entry] group; nothing when it is no application.
std::optional<DesktopEntry> parseDesktopEntry(const std::string& text, const std::string& id,
                                              const std::string& language);

class DesktopEntries {
public:
    // The folders searched, most important first; each holds desktop files
    // (possibly in subfolders).
    explicit DesktopEntries(std::vector<std::filesystem::path> folders, std::string language = "");
    // Real entries are a few kilobytes, a hundred with many translations; a
    // larger file, or one that is no regular file, is read as a broken entry.
    static constexpr std::uint64_t largestEntry = 1 << 20;
    // $XDG_DATA_HOME/applications, then each of $XDG_DATA_DIRS; the user's language.
    static DesktopEntries forSession();

    // Reads the folders again when one of them changed since the last look.
    void refreshIfChanged();

    const DesktopEntry* byId(const std::string& id) const;
    // By the executable: its full path, else its file name.
    const DesktopEntry* byExecutable(const std::string& path) const;
    const DesktopEntry* byWindowClass(const std::string& wmClass) const;
    std::size_t size() const { return entries_.size(); }
    // Every app listed, by id: hidden entries and those a same-id entry in
    // an earlier folder shadows are left out.
    std::vector<const DesktopEntry*> all() const;
    // Grows each time the entries are read again, so answers derived from
    // them know when they went stale.
    std::uint64_t generation() const { return generation_; }

private:
    void load();
    std::vector<std::pair<std::filesystem::path, std::filesystem::file_time_type>> stamps() const;

    std::vector<std::filesystem::path> folders_;
    std::string language_;
    std::vector<std::pair<std::filesystem::path, std::filesystem::file_time_type>> stamps_;
    std::map<std::string, DesktopEntry> entries_;
    std::map<std::string, std::string> byPath_, byFileName_, byClass_;
    std::uint64_t generation_ = 0;
};

}  // namespace plumi
