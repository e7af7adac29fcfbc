/*
 * Lets detection rules run without a real desktop: a test fills public fields and the overrides
 * hand those values back unchanged. Questions about one process or application look their key up
 * in a map, where an unknown key gives an empty answer instead of an error. Four overrides also
 * raise a counter before they answer. A second, smaller fake serves capture readings the same way,
 * and a helper builds the application records that go into the lists.
 */
#pragma once

// Scripted answers for every sensor of a detection pass, with call counts
// where a test cares whether a sensor was asked.

#include <map>

#include "PlumiCore/Sensing/SmartPauseSensors.hpp"

namespace plumi::testing {

class FakeSensors : public SmartPauseSensors {
public:
    std::optional<FrontApp> front;
    // Starts as a present but empty list, which differs from nullopt; a test that wants the sensor
    // to give no list must reset it.
    std::optional<std::vector<AppRef>> mic = std::vector<AppRef>{};
    bool physicalMic = false;
    bool camera = false;
    bool watcherAvailable = true;
    std::optional<bool> watched = false;
    std::map<std::string, std::string> runningNames, installedNames;
    std::vector<std::string> processNames;
    std::vector<std::string> appIDs;
    std::map<std::int32_t, std::string> executables;
    std::map<std::int32_t, std::string> names;
    std::map<std::int32_t, ApplicationFacts> facts;
    std::map<std::int32_t, std::vector<GameDetection::Rect>> windows;
    // One display without an inset, so a window at {0, 0, 1440, 900} fills it by default.
    std::vector<GameDetection::Display> screens{{{0, 0, 1440, 900}, 0}};
    std::vector<AppRef> holders;

    // These only go up, so a test that asks twice compares against the earlier count.
    int factsAsked = 0, windowsAsked = 0, processNamesAsked = 0, appIDsAsked = 0;

    std::optional<FrontApp> frontmostApp() override { return front; }
    std::optional<std::vector<AppRef>> microphoneApps() override { return mic; }
    bool physicalMicrophoneRunning() override { return physicalMic; }
    bool cameraInUse() override { return camera; }
    bool screenWatcherAvailable() override { return watcherAvailable; }
    std::optional<bool> screenWatched() override { return watched; }
    std::optional<std::string> runningApplicationName(const std::string& id) override { return find(runningNames, id); }
    std::optional<std::string> installedApplicationName(const std::string& id) override {
        return find(installedNames, id);
    }
    std::vector<std::string> runningProcessNames() override {
        ++processNamesAsked;
        return processNames;
    }
    std::vector<std::string> runningApplicationIDs() override {
        ++appIDsAsked;
        return appIDs;
    }
    std::optional<std::string> executablePath(std::int32_t pid) override { return find(executables, pid); }
    std::optional<std::string> processName(std::int32_t pid) override { return find(names, pid); }
    // The answer depends on the pid alone; the second argument is ignored.
    ApplicationFacts applicationFacts(std::int32_t pid, const std::string&) override {
        ++factsAsked;
        auto it = facts.find(pid);
        return it == facts.end() ? ApplicationFacts{} : it->second;
    }
    std::vector<GameDetection::Rect> windowBounds(std::int32_t pid) override {
        ++windowsAsked;
        auto it = windows.find(pid);
        return it == windows.end() ? std::vector<GameDetection::Rect>{} : it->second;
    }
    std::vector<GameDetection::Display> displays() override { return screens; }
    std::vector<AppRef> displaySleepHolders() override { return holders; }

private:
    // Uses find rather than operator[], so asking about an unknown key adds no entry to the test's
    // map.
    template <class K>
    static std::optional<std::string> find(const std::map<K, std::string>& m, const K& k) {
        auto it = m.find(k);
        if (it == m.end()) return std::nullopt;
        return it->second;
    }
};

class FakeCapture : public CaptureReading {
public:
    std::optional<Time> settle;
    std::optional<std::vector<std::string>> list;
    std::optional<Time> settleUntil() const override { return settle; }
    std::optional<std::vector<std::string>> latest() const override { return list; }
};

inline AppRef appRef(std::int32_t pid, std::string name, std::optional<std::string> id = std::nullopt) {
    std::vector<std::string> aliases;
    if (id) aliases.push_back(*id);
    // Copied before the return line moves the name away. Pid 7, "Zoom" and "us.zoom.Zoom" give the
    // aliases {"us.zoom.Zoom", "Zoom"}, id first.
    aliases.push_back(name);
    return AppRef{pid, std::move(name), std::move(id), std::move(aliases)};
}

}  // namespace plumi::testing
