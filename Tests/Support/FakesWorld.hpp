#pragma once

// One app model over a private data folder, with every service and presenter
// faked, a hand-moved clock and a hand-moved scheduler that advance together.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/App/AppModel.hpp"
#include "PlumiCore/Foundation/Scheduler.hpp"
#include "Support/Fakes.hpp"
#include "Support/TempFolder.hpp"
#include "Support/TextFiles.hpp"

namespace fakes {

using TempFolder = testsupport::TempFolder;

using testsupport::readFile;

inline std::size_t lineCount(const std::filesystem::path& path) {
    const std::string text = readFile(path);
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// Settings that make a break come quickly: a 60 s rhythm of quick breaks of
// 20 s, no long breaks, no nudges, a heads-up 15 s ahead for every break.
inline PlumiSettings quickRhythm() {
    PlumiSettings s;
    s.workInterval = 60;
    s.shortBreakDuration = 20;
    s.longBreaksEnabled = false;
    s.nudgeInterval = 0;
    s.nudgesBetween = 0;
    s.headsUp = HeadsUpMode::all;
    s.headsUpLead = 15;
    s.countdownDuration = 5;
    return s;
}

struct World {
    TempFolder folder;
    Calendar calendar{"UTC", "en_US"};
    // Monday, 14 December 2026, 10:00 in the pinned zone.
    plumi::Time clock = *Calendar("UTC", "en_US").date(2026, 12, 14, 10, 0, 0);
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    // Seconds since boot, suspend included, for the model's own timer fire;
    // empty: the model sees no steps of the clock.
    std::function<double()> sinceBoot;

    Activity* activity = nullptr;
    Input* input = nullptr;
    Detector* detector = nullptr;
    Sounds* sounds = nullptr;
    Lock* lock = nullptr;
    Login* login = nullptr;
    Awake* awake = nullptr;
    Apps* apps = nullptr;
    Accessibility* a11y = nullptr;

    BreakScreen overlay;
    HeadsUp headsUp;
    Countdown countdown;
    Toasts toasts;
    StatusItem statusItem;
    std::vector<AppModel::Shown> shown;

    std::unique_ptr<AppModel> model;

    Storage storage() const { return Storage(folder.path()); }
    std::filesystem::path file(const char* name) const { return folder.path() / name; }

    // Settings written before the model reads the folder.
    void saveSettings(const PlumiSettings& settings) {
        Storage s = storage();
        s.save(settings);
    }
    // A life that has finished the welcome.
    void saveWelcomedLife() {
        Storage s = storage();
        PlumiLife life;
        life.welcomed = true;
        s.save(life);
    }
    // A welcomed user on `settings`, the model started (ticking on its own
    // or not).
    AppModel& startWelcomed(PlumiSettings settings = quickRhythm(), bool ticking = true) {
        saveSettings(settings);
        saveWelcomedLife();
        AppModel& m = make();
        m.start(ticking);
        return m;
    }

    AppModel& make(bool attach = true) {
        AppModel::Services services;
        auto a = std::make_unique<Activity>();
        activity = a.get();
        services.activity = std::move(a);
        auto i = std::make_unique<Input>();
        input = i.get();
        services.input = std::move(i);
        auto d = std::make_unique<Detector>();
        detector = d.get();
        services.detector = std::move(d);
        auto so = std::make_unique<Sounds>();
        sounds = so.get();
        services.sounds = std::move(so);
        auto l = std::make_unique<Lock>();
        lock = l.get();
        services.screenLock = std::move(l);
        auto li = std::make_unique<Login>();
        login = li.get();
        services.loginItem = std::move(li);
        auto aw = std::make_unique<Awake>();
        awake = aw.get();
        services.keepAwake = std::move(aw);
        auto ap = std::make_unique<Apps>();
        apps = ap.get();
        services.frontApps = std::move(ap);
        auto ax = std::make_unique<Accessibility>();
        a11y = ax.get();
        services.a11y = std::move(ax);
        services.scheduler = scheduler;
        services.clock = [this] { return clock; };
        services.sinceBoot = sinceBoot;
        services.calendar = calendar;
        services.random = [](std::int64_t) { return std::int64_t{0}; };
        model = std::make_unique<AppModel>(storage(), std::move(services));
        if (attach) {
            model->overlay = &overlay;
            model->headsUp = &headsUp;
            model->countdown = &countdown;
            model->toasts = &toasts;
            model->statusItem = &statusItem;
            model->didShow = [this](const AppModel::Shown& s) { shown.push_back(s); };
        }
        return *model;
    }

    // Moves the clock and the scheduler together.
    void wait(double seconds) {
        clock = clock + seconds;
        scheduler->advance(seconds);
    }

    // One timer fire, `seconds` after the last.
    void tick(double seconds = 1.0) {
        wait(seconds);
        model->tick(clock, input->reading);
    }
    void ticks(int count) {
        for (int i = 0; i < count; ++i) tick();
    }
    // Ticks until the predicate holds, at most `limit` times; false if never.
    template <class Predicate>
    bool tickUntil(Predicate holds, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (holds()) return true;
            tick();
        }
        return holds();
    }

    bool onBreak() const { return std::holds_alternative<phase::OnBreak>(model->phase()); }
    bool working() const { return std::holds_alternative<phase::Working>(model->phase()); }
    bool stopped() const { return std::holds_alternative<phase::Stopped>(model->phase()); }
};

}  // namespace fakes
