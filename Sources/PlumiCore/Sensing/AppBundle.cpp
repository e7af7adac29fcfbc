/*
 * Finds the bundle folders along an executable's path and shortens helper names to the product
 * name. Everything is string work; the file system is not consulted, so a path need not exist.
 */
#include "PlumiCore/Sensing/AppBundle.hpp"

#include "PlumiCore/Sensing/TextRules.hpp"

namespace plumi::AppBundle {

std::vector<std::string> appPaths(const std::string& executable) {
    std::vector<std::string> result;
    std::string soFar;
    std::size_t start = 0;
    bool first = true;
    while (true) {
        const std::size_t slash = executable.find('/', start);
        const std::string component = executable.substr(start,
                                                        slash == std::string::npos ? std::string::npos : slash - start);
        // An absolute path starts with an empty component. The flag, rather than a test for an
        // empty soFar, is what keeps its leading slash.
        if (!first) soFar += '/';
        soFar += component;
        first = false;
        // "/A/Foo.app/Contents/Bar.app/Contents/MacOS/Bar" gives "/A/Foo.app", then
        // "/A/Foo.app/Contents/Bar.app". The walk from the left is what puts the outermost bundle
        // first, which outermostAppPath relies on.
        if (sensing::endsWith(component, ".app")) result.push_back(soFar);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return result;
}

std::optional<std::string> outermostAppPath(const std::string& executable) {
    auto paths = appPaths(executable);
    if (paths.empty()) return std::nullopt;
    return paths.front();
}

std::string productName(const std::string& name) {
    std::string result = name;
    if (auto at = result.find(" ("); at != std::string::npos) result.resize(at);
    if (auto at = result.find(" Helper"); at != std::string::npos) result.resize(at);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t begin = 0, end = result.size();
    while (begin < end && blank(result[begin])) ++begin;
    while (end > begin && blank(result[end - 1])) --end;
    return result.substr(begin, end - begin);
}

}  // namespace plumi::AppBundle
