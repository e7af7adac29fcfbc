/*
 * Matches process ids to desktop entries and builds names, ids and facts from the match. The
 * lookup in `entryFor` tries the cgroup's app id, then the executable, then a script argument;
 * `describe` and `applicationFacts` build on its result. The list of running ids goes through it
 * too, but keeps its answers between calls in mutable members with no lock, so calls to it must
 * not overlap even though it is const.
 */
#include "Tamboro/System/Processes/LinuxApps.hpp"

#include <algorithm>
#include <set>

#include "PlumiCore/Sensing/AppBundle.hpp"
#include "PlumiCore/Sensing/GameDetection.hpp"

namespace plumi {

namespace {
bool isInterpreter(const std::string& file) {
    static const std::set<std::string, std::less<>> interpreters{"sh",   "bash", "dash", "python", "python3",
                                                                 "perl", "ruby", "node", "gjs",    "java"};
    // The prefix covers versioned binaries: /proc gives the real file behind a link, so a process
    // started as python3 may show up as python3.12.
    return interpreters.count(file) > 0 || file.starts_with("python3.");
}
}  // namespace

const DesktopEntry* LinuxApps::entryFor(std::int32_t pid) const {
    if (auto id = proc_.cgroupAppId(pid)) {
        // An id without an entry doesn't end the search; the executable is tried next.
        if (const auto* entry = entries_.byId(*id)) return entry;
    }
    auto executable = proc_.executablePath(pid);
    if (!executable) return nullptr;
    if (const auto* entry = entries_.byExecutable(*executable)) return entry;
    // A script's entry names the script, which the interpreter runs.
    if (isInterpreter(lastPathComponent(*executable))) {
        auto args = proc_.commandLine(pid);
        // Only the first two arguments are looked at, and the first that is neither empty nor an
        // option decides. With "python3 -u /opt/tool.py", i = 1 is skipped and i = 2 is looked up.
        // If that finds no entry the result is null, with no further argument tried.
        for (std::size_t i = 1; i < args.size() && i < 3; ++i) {
            if (args[i].empty() || args[i][0] == '-') continue;
            return entries_.byExecutable(args[i]);
        }
    }
    return nullptr;
}

AppRef LinuxApps::describe(std::int32_t pid) const { return describe(pid, std::nullopt); }

AppRef LinuxApps::describe(std::int32_t pid, const std::optional<std::string>& claimedName) const {
    AppRef app;
    app.pid = pid;
    // A pid of zero or below never reaches /proc; such a process can be named only by its claim or
    // the last resort.
    if (const auto* entry = pid > 0 ? entryFor(pid) : nullptr) {
        app.bundleID = entry->id;
        app.name = appnames::cleaned(entry->name);
        app.aliases = {entry->id, AppBundle::productName(entry->name)};
        return app;
    }
    std::optional<std::string> name = pid > 0 ? proc_.processName(pid) : std::nullopt;
    // The claimed name counts only when /proc gave no name, so a process can't rename itself over
    // what the kernel reports.
    if (!name && claimedName && !claimedName->empty()) name = claimedName;
    app.name = appnames::cleaned(name.value_or(appnames::lastResort));
    app.aliases = {app.name};
    return app;
}

ApplicationFacts LinuxApps::applicationFacts(std::int32_t pid) const {
    ApplicationFacts facts;
    if (const auto* entry = entryFor(pid)) {
        facts.bundleID = entry->id;
        facts.localizedName = entry->name;
        facts.bundlePath = entry->path.string();
        facts.categories = GameDetection::categoriesFromDesktopEntry(entry->categories);
    }
    return facts;
}

std::vector<std::string> LinuxApps::runningApplicationIDs() const {
    // New desktop entries can give known processes another app.
    if (knownGeneration_ != entries_.generation()) {
        known_.clear();
        knownGeneration_ = entries_.generation();
    }
    // A known process is taken as it was; its executable is read again only
    // now and then, for the rare process that runs another program in place.
    const bool recheck = !nextRecheck_ || nextRecheck_->passed();
    if (recheck) nextRecheck_ = platform::Deadline(recheckInterval_.count());
    std::map<std::int32_t, KnownProcess> running;
    std::vector<std::string> ids;
    std::set<std::string> seen;
    for (const ProcFs::Process& process : proc_.processes()) {
        auto found = known_.find(process.pid);
        // An inode of 0 never counts as a match, so such a process is worked out anew on each
        // call.
        const bool sameProcess = found != known_.end() && process.inode != 0 && found->second.inode == process.inode;
        KnownProcess known;
        if (sameProcess && !recheck) {
            known = std::move(found->second);
        } else {
            std::optional<std::string> executable = proc_.executablePath(process.pid);
            // On a recheck an unchanged path keeps the old app id and spares the entry lookup.
            if (sameProcess && found->second.executable == executable) {
                known = std::move(found->second);
            } else {
                const auto* entry = entryFor(process.pid);
                // An empty id is stored as well, so that processes without an entry aren't looked
                // up again on each poll.
                known = {process.inode, std::move(executable), entry ? entry->id : std::string()};
            }
        }
        if (!known.appId.empty() && seen.insert(known.appId).second) ids.push_back(known.appId);
        running.emplace(process.pid, std::move(known));
    }
    known_ = std::move(running);  // processes that ended are forgotten
    return ids;
}

std::optional<std::string> LinuxApps::runningApplicationName(const std::string& id) const {
    // Entries are tried over all the processes first, so a match by file name can't win over a
    // real app id held by a later pid.
    for (std::int32_t pid : proc_.pids()) {
        if (const auto* entry = entryFor(pid); entry && entry->id == id) return entry->name;
    }
    // Capturers may be known only by their executable's name.
    for (std::int32_t pid : proc_.pids()) {
        auto executable = proc_.executablePath(pid);
        if (executable && lastPathComponent(*executable) == id) return describe(pid).name;
    }
    return std::nullopt;
}

std::optional<std::string> LinuxApps::installedApplicationName(const std::string& id) const {
    if (const auto* entry = entries_.byId(id)) return entry->name;
    return std::nullopt;
}

std::vector<std::string> LinuxApps::runningProcessNames() const {
    std::vector<std::string> names;
    for (std::int32_t pid : proc_.pids()) {
        if (auto name = proc_.processName(pid)) names.push_back(*name);
    }
    return names;
}

}  // namespace plumi
