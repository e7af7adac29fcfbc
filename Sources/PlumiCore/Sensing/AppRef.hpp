#pragma once

// One process as the smart-pause sensors describe it, and the rules that every
// sensor applies to such a description: the name shown to the user, matching
// against a settings list of apps, and recognising system dictation.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plumi {

struct AppRef {
    std::int32_t pid = 0;
    std::string name;                     // cleaned; "an app" as the last resort
    std::optional<std::string> bundleID;  // on Linux: the desktop entry id
    std::vector<std::string> aliases;     // every other name a user may list it under

    // The system's own dictation or speech recognition.
    bool isSystemDictation() const;

    friend bool operator==(const AppRef&, const AppRef&) = default;
};

namespace appnames {

inline constexpr const char* lastResort = "an app";

// The name shown to the user: WebKit and Safari processes read "Safari", and
// a helper process reads as the app it helps.
std::string cleaned(const std::string& name);

// A settings list of apps (bundle identifiers or names) holds the process when
// an alias equals an entry ignoring case, or extends an entry by "." and more
// (the further processes of a listed app). Only aliases are compared.
bool matchesList(const AppRef& app, const std::vector<std::string>& list);

}  // namespace appnames

}  // namespace plumi
