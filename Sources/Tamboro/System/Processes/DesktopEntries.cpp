/*
 * Turns the .desktop files of an ordered list of folders into an index in memory. Loading stores
 * one record per id, then builds side maps that lead from a program path, a file name or a
 * lowercased window class to an id. Lookups go through those maps and back to the record by its
 * id. The pointers handed out lead into the record map, so they hold only until the entries are
 * loaded again or the object goes away.
 */
#include "Tamboro/System/Processes/DesktopEntries.hpp"

#include "Platform/Shell/ApplicationFolders.hpp"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

#include "PlumiCore/Sensing/TextRules.hpp"
#include "PlumiCore/Storage/DataFileIO.hpp"
#include "Tamboro/System/Processes/ProcFs.hpp"

namespace plumi {

namespace {

// Launchers and interpreters say nothing about which app runs.
const std::set<std::string, std::less<>> genericPrograms{
    "env",  "sh",  "bash", "dash",   "flatpak", "snap",   "python",   "python3",    "perl",     "ruby",       "node",
    "java", "gjs", "wine", "wine64", "sudo",    "pkexec", "xdg-open", "gtk-launch", "exo-open", "kioclient5", "steam"};

// Undoes backslash escapes: `a\sb` becomes "a b". An unlisted escape keeps its character and loses
// the backslash, and a lone backslash at the end stays.
std::string unescapeValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            switch (value[++i]) {
                case 's': out += ' '; break;
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                default: out += value[i]; break;
            }
            continue;
        }
        out += value[i];
    }
    return out;
}

// Empty items are dropped, so "Game;Action;" gives two items, with or without the last semicolon.
std::vector<std::string> splitList(const std::string& value) {
    std::vector<std::string> items;
    std::string item;
    for (char c : value) {
        if (c == ';') {
            if (!item.empty()) items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty()) items.push_back(item);
    return items;
}

// The first word of an Exec line that is not "env" or a VAR=value, quotes removed.
std::string programOf(const std::string& exec) {
    // For example, `env LANG=C "/opt/my app/run" %U` splits into four words; the first two are
    // skipped and "/opt/my app/run" is returned.
    std::vector<std::string> words;
    std::string word;
    // `any` remembers that a quote was opened, so that an empty pair of quotes still counts as a
    // word.
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size()) {
                word += exec[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == ' ' || c == '\t') {
            if (any || !word.empty()) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
        }
    }
    if (any || !word.empty()) words.push_back(word);
    for (const auto& w : words) {
        if (w == "env" || (w.find('=') != std::string::npos && w.find('/') == std::string::npos)) continue;
        return w;
    }
    return {};
}

}  // namespace

std::optional<DesktopEntry> parseDesktopEntry(const std::string& text, const std::string& id,
                                              const std::string& language) {
    // Language tags to try for Name: "de_DE", then "de".
    std::vector<std::string> tags;
    // Encoding and modifier are cut off: "de_DE.UTF-8" becomes "de_DE" and then gives the tags
    // "de_DE" and "de", while "C.UTF-8" becomes "C" and gives none.
    std::string lang = language.substr(0, language.find_first_of(".@"));
    if (!lang.empty() && lang != "C" && lang != "POSIX") {
        tags.push_back(lang);
        if (auto under = lang.find('_'); under != std::string::npos) tags.push_back(lang.substr(0, under));
    }

    // Values are kept raw here and unescaped when used, because which Name counts is known only
    // after all lines are read.
    std::map<std::string, std::string> values;
    bool inGroup = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // getline leaves the carriage return of files with CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            // Other groups, such as those for desktop actions, have a Name and Exec of their own
            // that must not mix with the entry's.
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inGroup) continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = sensing::trimmedWhitespace(line.substr(0, equals));
        std::string value = sensing::trimmedWhitespace(line.substr(equals + 1));
        values.try_emplace(key, value);  // the first of a repeated key counts
    }
    const auto get = [&](const std::string& key) {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    };
    if (get("Type") != "Application" || get("Hidden") == "true") return std::nullopt;
    DesktopEntry entry;
    entry.id = id;
    entry.name = unescapeValue(get("Name"));
    for (const auto& tag : tags) {
        // Tags run from most to least specific; an empty translation is passed over for the next
        // tag, and in the end the plain Name stays.
        if (auto it = values.find("Name[" + tag + "]"); it != values.end() && !it->second.empty()) {
            entry.name = unescapeValue(it->second);
            break;
        }
    }
    if (entry.name.empty()) return std::nullopt;
    entry.icon = unescapeValue(get("Icon"));
    entry.categories = splitList(unescapeValue(get("Categories")));
    entry.program = unescapeValue(get("TryExec"));
    // TryExec is taken whole as the program, whereas Exec is a command line from which the program
    // must be picked.
    if (entry.program.empty()) entry.program = programOf(unescapeValue(get("Exec")));
    entry.startupWMClass = unescapeValue(get("StartupWMClass"));
    entry.noDisplay = get("NoDisplay") == "true";
    return entry;
}

DesktopEntries::DesktopEntries(std::vector<std::filesystem::path> folders, std::string language)
    : folders_(std::move(folders)), language_(std::move(language)) {
    load();
}

DesktopEntries DesktopEntries::forSession() {
    std::vector<std::filesystem::path> folders = platform::applicationFolders();
    std::string language;
    // The first variable that is set and not empty decides, in the usual order of precedence for
    // message languages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) {
            language = value;
            break;
        }
    }
    return DesktopEntries(std::move(folders), language);
}

std::vector<std::pair<std::filesystem::path, std::filesystem::file_time_type>> DesktopEntries::stamps() const {
    std::vector<std::pair<std::filesystem::path, std::filesystem::file_time_type>> result;
    for (const auto& folder : folders_) {
        std::error_code error;
        auto time = std::filesystem::last_write_time(folder, error);
        // An unreadable or missing folder gets a fixed default time, so it compares equal from
        // look to look and differs once it appears.
        result.emplace_back(folder, error ? std::filesystem::file_time_type{} : time);
    }
    return result;
}

void DesktopEntries::refreshIfChanged() {
    if (stamps() != stamps_) load();
}

void DesktopEntries::load() {
    ++generation_;
    // Taken before the walk: a folder that changes during the reading then differs from its stamp,
    // and the next refresh reads again.
    stamps_ = stamps();
    entries_.clear();
    byPath_.clear();
    byFileName_.clear();
    byClass_.clear();
    for (const auto& folder : folders_) {
        platform::walkApplicationFolder(folder, [&](const std::filesystem::directory_entry& found) {
            // With an error code, a file that vanishes during the walk is skipped instead of
            // throwing.
            std::error_code error;
            const auto& path = found.path();
            if (path.extension() != ".desktop" || !found.is_regular_file(error)) return false;
            // The id is the path as found below the folder: Flatpak exports
            // each entry as a link into the app's current build, and the
            // id must not change with the build the link leads to.
            const std::optional<std::string> entryId = platform::desktopEntryId(path, {folder});
            if (!entryId) return false;
            const std::string& id = *entryId;
            if (entries_.count(id)) return false;  // an earlier folder wins
            // A pipe put in an entry's place must not hold up the reading, nor
            // a huge file fill memory; a link to an entry counts.
            const fileio::ReadResult text = fileio::readWholeFile(path, largestEntry, fileio::Links::follow);
            auto entry = text.status == fileio::ReadStatus::ok ? parseDesktopEntry(text.bytes, id, language_)
                                                               : std::nullopt;
            if (!entry) {
                // A hidden or broken entry still shadows the same id further down.
                entries_.emplace(id, DesktopEntry{});
                return false;
            }
            entry->path = path;
            entries_.emplace(id, *entry);
            return false;
        });
    }
    // The map runs in id order and try_emplace keeps the first key, so when "org.a" and "org.b"
    // name the same program, "org.a" gets it.
    for (auto& [id, entry] : entries_) {
        // An empty id marks a placeholder that only blocks its id for later folders; it must not
        // be found by class or program.
        if (entry.id.empty()) continue;
        if (!entry.startupWMClass.empty()) byClass_.try_emplace(sensing::lowercased(entry.startupWMClass), id);
        // The id serves as a window class too, for windows that report it instead of a declared
        // class.
        byClass_.try_emplace(sensing::lowercased(id), id);
        const std::string file = lastPathComponent(entry.program);
        // An entry run through "python3" would otherwise claim every process of that interpreter.
        // Such an entry can still be found by id or class.
        if (file.empty() || genericPrograms.count(file)) continue;
        // A bare name such as "gimp" has no path to match, so it is found by file name alone.
        if (entry.program[0] == '/') byPath_.try_emplace(entry.program, id);
        byFileName_.try_emplace(file, id);
    }
}

const DesktopEntry* DesktopEntries::byId(const std::string& id) const {
    auto it = entries_.find(id);
    // A placeholder is answered like an unknown id.
    if (it == entries_.end() || it->second.id.empty()) return nullptr;
    return &it->second;
}

std::vector<const DesktopEntry*> DesktopEntries::all() const {
    std::vector<const DesktopEntry*> out;
    for (const auto& [id, entry] : entries_)
        if (!entry.id.empty()) out.push_back(&entry);
    return out;
}

// The exact path goes first, since different apps may share a file name. If an entry names just
// "gimp", "/usr/bin/gimp" misses the path map and is found by its last component.
const DesktopEntry* DesktopEntries::byExecutable(const std::string& path) const {
    if (path.empty()) return nullptr;
    if (auto it = byPath_.find(path); it != byPath_.end()) return byId(it->second);
    const std::string file = lastPathComponent(path);
    if (auto it = byFileName_.find(file); it != byFileName_.end()) return byId(it->second);
    return nullptr;
}

const DesktopEntry* DesktopEntries::byWindowClass(const std::string& wmClass) const {
    if (wmClass.empty()) return nullptr;
    // Lowercased as the keys were when stored, so "Firefox" and "firefox" find the same entry.
    if (auto it = byClass_.find(sensing::lowercased(wmClass)); it != byClass_.end()) return byId(it->second);
    return nullptr;
}

}  // namespace plumi
