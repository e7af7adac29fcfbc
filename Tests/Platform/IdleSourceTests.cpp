// Which idle source the app reads for each kind of session and each set of
// sources on offer, how it follows sources that come and go, and the idle
// time worked out from a compositor's idled/resumed notices.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "Platform/Shell/FollowingActivitySource.hpp"
#include "Platform/Shell/IdleSourceChoice.hpp"
#include "Platform/Shell/NotifiedIdle.hpp"

using namespace plumi::platform;
using K = IdleSourceKind;

TEST(IdleSourceChoice, SessionKindFromTheEnvironment) {
    struct Case {
        const char* waylandDisplay;
        const char* sessionType;
        SessionKind expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, SessionKind::x11},
        {nullptr, "x11", SessionKind::x11},
        {"", "tty", SessionKind::x11},
        {"wayland-0", nullptr, SessionKind::wayland},
        {"wayland-1", "x11", SessionKind::wayland},
        {nullptr, "wayland", SessionKind::wayland},
        {"", "wayland", SessionKind::wayland},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sessionKindFrom(c.waylandDisplay, c.sessionType), c.expected)
            << (c.waylandDisplay ? c.waylandDisplay : "(unset)") << " / "
            << (c.sessionType ? c.sessionType : "(unset)");
}

TEST(IdleSourceChoice, TheBestSourceForEachSessionAndOffer) {
    struct Case {
        SessionKind session;
        std::set<K> offered;
        K expected;
    };
    const auto x = SessionKind::x11;
    const auto w = SessionKind::wayland;
    const Case cases[] = {
        // X11 keeps its order: the server's own idle time first.
        {x, {K::x11, K::mutter, K::screenSaver}, K::x11},
        {x, {K::mutter, K::screenSaver}, K::mutter},
        {x, {K::screenSaver}, K::screenSaver},
        {x, {}, K::none},
        // Wayland never takes XWayland's idle time, even when it is the only one.
        {w, {K::x11}, K::none},
        {w, {K::x11, K::screenSaver}, K::screenSaver},
        // GNOME.
        {w, {K::x11, K::mutter, K::screenSaver}, K::mutter},
        // KDE: the protocols before the whole seconds of the screensaver.
        {w, {K::extIdleNotify, K::kdeIdle, K::screenSaver}, K::extIdleNotify},
        // wlroots compositors of before ext-idle-notify.
        {w, {K::kdeIdle}, K::kdeIdle},
        {w, {K::kdeIdle, K::screenSaver}, K::kdeIdle},
        {w, {K::extIdleNotify}, K::extIdleNotify},
        {w, {}, K::none},
    };
    for (const Case& c : cases) {
        std::string offered;
        for (K k : c.offered) offered += std::string(idleSourceName(k)) + " ";
        EXPECT_EQ(bestIdleSource(c.session, c.offered), c.expected)
            << (c.session == x ? "x11: " : "wayland: ") << offered;
    }
}

// Each reason blames only what is there to blame: with no DISPLAY there is
// no X server to lack an extension.
TEST(IdleSourceChoice, WhyNoSourceCanBeUsed) {
    EXPECT_EQ(noIdleSourceReason(SessionKind::x11, false, false),
              "DISPLAY is not set, so there is no X server to ask, and no idle service answers on the session bus");
    EXPECT_EQ(noIdleSourceReason(SessionKind::x11, false, true),
              "the X server has no MIT-SCREEN-SAVER and no idle service answers on the session bus");
    EXPECT_EQ(noIdleSourceReason(SessionKind::wayland, false, false),
              "Wayland session without a Wayland connection, and no idle service answers on the session bus");
    EXPECT_EQ(noIdleSourceReason(SessionKind::wayland, true, true),
              "the compositor offers no Wayland idle protocol and no idle service answers on the session bus");
}

TEST(NotifiedIdle, IdleSecondsFromIdledAndResumed) {
    NotifiedIdle idle(1.0);
    EXPECT_EQ(idle.seconds(100), 0) << "nothing told yet";
    idle.idled(100);
    EXPECT_EQ(idle.seconds(100), 1.0) << "the timeout has passed without input";
    EXPECT_EQ(idle.seconds(160.5), 61.5);
    idle.idled(150);  // a repeated notice does not restart the count
    EXPECT_EQ(idle.seconds(160.5), 61.5);
    EXPECT_EQ(idle.seconds(99), 1.0) << "a clock read before the notice never goes below the timeout";
    idle.resumed();
    EXPECT_EQ(idle.seconds(161), 0);
    idle.idled(200);
    EXPECT_EQ(idle.seconds(205), 6.0);
}

namespace {

// A provider whose offer the test changes, recording what it was asked to use.
class FakeProvider final : public IdleProvider {
public:
    FakeProvider(std::set<K> offered, double idle) : offered_(std::move(offered)), idle_(idle) {}
    std::set<K> offered() const override { return offered_; }
    void use(K kind) override { used.push_back(kind); }
    ActivityReading read(K kind) override {
        reads.push_back(kind);
        return {idle_, noKeyPressSeen, {}, {}};
    }
    void setChangeHandler(std::function<void()> changed) override { changed_ = std::move(changed); }
    void offer(std::set<K> kinds) {
        offered_ = std::move(kinds);
        if (changed_) changed_();
    }

    std::vector<K> used;
    std::vector<K> reads;

private:
    std::set<K> offered_;
    double idle_;
    std::function<void()> changed_;
};

struct Follower {
    FakeProvider* wayland;
    FakeProvider* bus;
    std::unique_ptr<FollowingActivitySource> source;
    std::vector<K> switches;
};

Follower follower(SessionKind session, std::set<K> wayland, std::set<K> bus) {
    auto w = std::make_unique<FakeProvider>(std::move(wayland), 7);
    auto b = std::make_unique<FakeProvider>(std::move(bus), 42);
    Follower f{w.get(), b.get(), nullptr, {}};
    std::vector<std::unique_ptr<IdleProvider>> providers;
    providers.push_back(std::move(w));
    providers.push_back(std::move(b));
    f.source = std::make_unique<FollowingActivitySource>(session, std::move(providers),
                                                         [] { return std::string("nothing here"); });
    return f;
}

}  // namespace

TEST(FollowingActivitySource, TakesUpASourceThatAppearsAndFallsBackWhenItGoes) {
    // A sway-like session whose screensaver service answers from the start.
    Follower f = follower(SessionKind::wayland, {}, {K::screenSaver});
    f.source->setSwitchHandler([&](K kind) { f.switches.push_back(kind); });
    EXPECT_EQ(f.source->current(), K::screenSaver);
    EXPECT_EQ(f.source->read().idleSeconds, 42);
    EXPECT_EQ(f.source->whyNone(), "");

    // The compositor starts offering the idle protocol: it is better.
    f.wayland->offer({K::kdeIdle});
    EXPECT_EQ(f.source->current(), K::kdeIdle);
    EXPECT_EQ(f.wayland->used, (std::vector<K>{K::kdeIdle}));
    EXPECT_EQ(f.bus->used, (std::vector<K>{K::screenSaver, K::none}));
    EXPECT_EQ(f.source->read().idleSeconds, 7);
    EXPECT_STREQ(f.source->sourceName(), "org_kde_kwin_idle");

    // An offer that changes nothing better keeps the source.
    f.bus->offer({});
    EXPECT_EQ(f.source->current(), K::kdeIdle);

    // The protocol goes: nothing is left, and the user reads as present.
    f.wayland->offer({});
    EXPECT_EQ(f.source->current(), K::none);
    EXPECT_EQ(f.wayland->used.back(), K::none);
    const ActivityReading none = f.source->read();
    EXPECT_EQ(none.idleSeconds, 0);
    EXPECT_EQ(none.secondsSinceKeyDown, noKeyPressSeen);
    EXPECT_STREQ(f.source->sourceName(), "none");
    EXPECT_EQ(f.source->whyNone(), "nothing here");

    // The screensaver service comes back.
    f.bus->offer({K::screenSaver});
    EXPECT_EQ(f.source->read().idleSeconds, 42);
    EXPECT_EQ(f.switches, (std::vector<K>{K::kdeIdle, K::none, K::screenSaver}));
    // Reads went only to the source in use at the time.
    EXPECT_EQ(f.wayland->reads, (std::vector<K>{K::kdeIdle}));
    EXPECT_EQ(f.bus->reads, (std::vector<K>{K::screenSaver, K::screenSaver}));
}

TEST(FollowingActivitySource, MovesBetweenTwoSourcesOfOneProvider) {
    // GNOME's Mutter appearing beside a screensaver service on the same bus.
    Follower f = follower(SessionKind::wayland, {}, {K::screenSaver});
    f.bus->offer({K::mutter, K::screenSaver});
    EXPECT_EQ(f.source->current(), K::mutter);
    EXPECT_EQ(f.bus->used, (std::vector<K>{K::screenSaver, K::mutter}));
    f.source->read();
    EXPECT_EQ(f.bus->reads, (std::vector<K>{K::mutter}));
    f.bus->offer({K::screenSaver});
    EXPECT_EQ(f.source->current(), K::screenSaver);
}

TEST(FollowingActivitySource, InAnX11SessionTheServersIdleTimeComesFirst) {
    Follower f = follower(SessionKind::x11, {}, {K::mutter});
    EXPECT_EQ(f.source->current(), K::mutter);
    f.wayland->offer({K::x11});
    EXPECT_EQ(f.source->current(), K::x11) << "the X server's idle time comes first in an X11 session";
}
