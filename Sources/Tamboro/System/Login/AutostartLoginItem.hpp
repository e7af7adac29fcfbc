#pragma once

// Open at login: an XDG autostart entry that starts this copy of Tamboro when
// the user logs in.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Tamboro/App/Services/LoginItem.hpp"

namespace plumi {

class AutostartLoginItem final : public app::LoginItem {
public:
    using Environment = std::function<const char*(const char*)>;

    // `folder`: the autostart folder; `executable`: this program's path.
    AutostartLoginItem(
        std::filesystem::path folder, std::filesystem::path executable,
        Environment environment = [](const char* name) { return std::getenv(name); });
    // $XDG_CONFIG_HOME/autostart (or ~/.config/autostart) and /proc/self/exe.
    static AutostartLoginItem forSession();

    bool canRegister() const override;
    std::optional<std::string> set(bool enabled) override;
    bool isEnabled() const override;
    std::string unavailableReason() const override;

    std::filesystem::path entryPath() const { return folder_ / "tamboro.desktop"; }
    // The entry's text: the executable quoted as an Exec line requires.
    static std::string entryText(const std::filesystem::path& executable);
    // Why launchers would refuse an entry for this program path, if they would:
    // a "%" reads as a field code, and an entry's text must be UTF-8.
    static std::optional<std::string> pathProblem(const std::string& path);
    static constexpr const char* percentInPath =
        "Open at login can't start Tamboro from a folder whose path has a \"%\" in it.";
    static constexpr const char* pathNotUtf8 =
        "Open at login can't start Tamboro from a folder whose name isn't valid text (UTF-8).";
    // Far more than an entry with every translation of its name holds.
    static constexpr std::uint64_t largestEntry = 1u << 20;

private:
    // The installed program's resolved path; nothing when it cannot be resolved.
    std::optional<std::filesystem::path> resolved() const;

    std::filesystem::path folder_;
    std::filesystem::path executable_;
    Environment environment_;
};

}  // namespace plumi
