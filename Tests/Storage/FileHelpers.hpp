/*
 * Lets storage tests plant exact bytes in a file and later find and read the copies set aside from
 * it.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Support/TextFiles.hpp"

// Replaces any earlier content. The stream closes on return, so a storage opened afterwards sees
// the bytes.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

using testsupport::readFile;

// The copies of `name` kept aside as unreadable, oldest first.
inline std::vector<std::filesystem::path> keptCopies(const std::filesystem::path& folder, const std::string& name) {
    std::vector<std::filesystem::path> kept;
    // Finding the prefix at position 0 accepts any ending after ".unreadable".
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(name + ".unreadable", 0) == 0) kept.push_back(entry.path());
    // Directory iteration has no set order; the age order rests on how the names sort.
    std::sort(kept.begin(), kept.end());
    return kept;
}

// What those copies hold, oldest first.
inline std::vector<std::string> keptContents(const std::filesystem::path& folder, const std::string& name) {
    std::vector<std::string> contents;
    for (const auto& file : keptCopies(folder, name)) contents.push_back(readFile(file));
    return contents;
}
