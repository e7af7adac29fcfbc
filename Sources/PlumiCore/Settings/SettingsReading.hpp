#pragma once

#include <optional>
#include <string>
#include <vector>

#include "PlumiCore/Foundation/JsonCoding.hpp"
#include "PlumiCore/Settings/PlumiSettings.hpp"

namespace plumi {

// What a settings file gave, key by key: one value of the wrong form costs
// that setting alone. Keys the app does not know are handed back so that a
// save keeps them (a newer version's settings survive an older one).
struct SettingsReading {
    PlumiSettings settings;
    // Keys whose stored value could not be read; each took its default.
    std::vector<std::string> reset;
    // The stored keys that name no setting and no older key, with their values.
    json::Json unknown = json::Json::object();

    // Nothing when the bytes are not JSON or not an object.
    static std::optional<SettingsReading> read(const std::string& bytes);
    static SettingsReading read(const json::Json& stored);
};

// The settings as stored: every setting, with the unknown keys laid under them.
json::Json settingsDocument(const PlumiSettings& settings, const json::Json& unknown);

}  // namespace plumi
