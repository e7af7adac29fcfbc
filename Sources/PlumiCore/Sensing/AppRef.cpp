/*
 * Applies text rules to a process description: whether it is system dictation, which name to show,
 * and whether a settings list covers it. The checks are independent of each other and change
 * nothing in the AppRef.
 */
#include "PlumiCore/Sensing/AppRef.hpp"

#include "PlumiCore/Sensing/TextRules.hpp"

namespace plumi {

using namespace sensing;

bool AppRef::isSystemDictation() const {
    // A missing identifier becomes an empty string, which holds none of the fragments, so the name
    // alone decides.
    const std::string id = lowercased(bundleID.value_or(""));
    const std::string lowerName = lowercased(name);
    return contains(id, "speechrecognition") || contains(id, "dictation") || contains(lowerName, "speechrecognition") ||
           contains(lowerName, "dictation") || lowerName == "localspeechrecognition" || lowerName == "corespeechd";
}

namespace appnames {

std::string cleaned(const std::string& name) {
    // Tested before the helper cut, so a helper with this text anywhere in its name still reads as
    // the browser.
    if (contains(name, "WebKit")) return "Safari";
    if (startsWith(name, "Safari")) return "Safari";
    if (auto at = name.find(" Helper"); at != std::string::npos) return name.substr(0, at);
    return name;
}

bool matchesList(const AppRef& app, const std::vector<std::string>& list) {
    for (const std::string& entry : list) {
        // The added dot keeps neighbours apart: entry "com.foo" covers "com.foo.helper" but not
        // "com.foobar".
        const std::string extended = entry + ".";
        for (const std::string& alias : app.aliases) {
            if (equalIgnoringCase(alias, entry) || startsWith(alias, extended)) return true;
        }
    }
    return false;
}

}  // namespace appnames
}  // namespace plumi
