// The notes drawn off screen with a fixed clock: sizes, that the words fit,
// and colours at key spots. The pictures go to notes-renders/ beside the
// test executable.

#include <gtest/gtest.h>

#include "Support/FakesWorld.hpp"
#include "NotesTesting.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Design/NoteStage.hpp"
#include "Tamboro/App/ModelStaging.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Notes/CountdownView.hpp"
#include "Tamboro/UI/Notes/HeadsUpView.hpp"
#include "Tamboro/UI/Notes/ReminderView.hpp"
#include "Tamboro/UI/Notes/ToastView.hpp"

namespace plumi {
namespace {

using platform::Environment;
using platform::View;

// Draws note views at a frozen time and checks both where their parts lie and what colour they
// have. draw() makes the picture and the layout from the same view, size and environment, so a
// frame found by identity in the layout tells where to sample the picture. RenderFixture supplies
// a model brought close to a break, which makeModel() must create before a view is built on it.
// Animations are caught midway by placing their start some seconds before this instant.
constexpr Time drawnAt{800000000};

// The second time lies `elapsed` seconds before the first: with draw()'s default of 2 it is
// 799999998.
Environment lightAt(double elapsed) {
    return Environment{}
        .with(platform::colorSchemeKey, platform::ColorScheme::light)
        .with(platform::fixedClockKey, std::optional(platform::FixedClock{drawnAt, drawnAt - elapsed}));
}

// The note on a plain page, with room around it for the sticker's shadow.
View onPage(const View& note) { return note.padding(14).background(platform::Fill(Role::page())); }

// The two use different units: the image has two pixels to a point, the layout counts in points.
struct Rendered {
    platform::Image image;
    platform::ViewLayout layout;
};

Rendered draw(const View& view, platform::Size size, const std::string& name, double elapsed = 2) {
    const Environment env = lightAt(elapsed);
    Rendered out{platform::render(view, size, 2, drawnAt, env, &notestest::resources()),
                 platform::ViewLayout(view, size, drawnAt, notestest::resources(), env)};
    std::string error;
    // An EXPECT, so a picture that can't be written fails the test but the checks on the drawing
    // still run. The name is the file's name, so two drawings sharing one would overwrite each
    // other.
    EXPECT_TRUE(out.image.writePNG(notestest::renderFolder() / (name + ".png"), &error)) << error;
    return out;
}

// Takes points and doubles them to match the scale in draw(): (2, 2) reads pixel (4, 4), and
// fractions are cut off. The result is 0xRRGGBB without alpha, the same form as roleHex(), so the
// two compare directly.
std::uint32_t pixel(const platform::Image& image, double x, double y) {
    auto p = image.pixel(static_cast<int>(x * 2), static_cast<int>(y * 2));
    return (static_cast<std::uint32_t>(p.red) << 16) | (static_cast<std::uint32_t>(p.green) << 8) | p.blue;
}

// Resolves the role in the light scheme because lightAt() draws in it. Components are scaled and
// rounded to bytes, so 0.5 becomes 127.5 and then 128. Comparisons are exact, which is why the
// sample spots must lie clear of text and softened edges.
std::uint32_t roleHex(const platform::ViewColor& role) {
    const auto c = role.resolve({platform::ColorScheme::light, false});
    auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
    return (byte(c.red) << 16) | (byte(c.green) << 8) | byte(c.blue);
}

// Every text view with an identity that starts with `prefix` lies within `area`.
void expectInside(const platform::ViewLayout& layout, const std::vector<std::string>& ids, const platform::Rect& area) {
    // Each id is looked up whole, exactly as given.
    for (const auto& id : ids) {
        auto node = layout.find(id);
        // A missing node ends this helper but not the test that called it; the ids after it go
        // unchecked.
        ASSERT_TRUE(node) << id;
        // Half a point of slack is one pixel at the scale of 2.
        EXPECT_GE(node->frame.minX(), area.minX() - 0.5) << id;
        EXPECT_LE(node->frame.maxX(), area.maxX() + 0.5) << id;
        EXPECT_GE(node->frame.minY(), area.minY() - 0.5) << id;
        EXPECT_LE(node->frame.maxY(), area.maxY() + 0.5) << id;
    }
}

struct RenderFixture : ::testing::Test {
    fakes::World world;

    // Settings and life are saved before make(), and the model is started only after that. The
    // fixture is new for each test, so nothing carries over between models.
    void makeModel(bool longBreak) {
        PlumiSettings s = fakes::quickRhythm();
        if (longBreak) {
            s.longBreaksEnabled = true;
            s.moveInterval = 60;
            s.longBreakDuration = 300;
        }
        world.saveSettings(s);
        world.saveWelcomedLife();
        world.make();
        world.model->start(false);
        // Into the heads-up's time before the break.
        world.tickUntil([&] { return world.model->secondsUntilBreak() <= 14; });
    }

    // The view borrows the model by raw pointer and its clock captures the fixture, so it must not
    // outlive the test. The frame of 410 x 132 plus 14 of page on each side gives the 438 x 160
    // that callers draw.
    View headsUp(std::shared_ptr<HeadsUpAnswer> answer) {
        HeadsUpView view;
        view.model = world.model.get();
        view.answer = std::move(answer);
        view.hello = std::make_shared<PlumiHello>();
        view.clock = [this] { return world.clock; };
        return onPage(view.body().frame(platform::FrameSpec{410.0, 132.0, platform::Alignment::top()}));
    }
};

TEST_F(RenderFixture, HeadsUpBeforeAShortBreak) {
    makeModel(false);
    // Stops here if the rhythm led to the other kind of break, since the picture and identities
    // below would then belong to another card.
    ASSERT_EQ(world.model->upcomingKind(), BreakKind::short_);
    auto r = draw(headsUp(nullptr), {438, 160}, "heads-up-short");
    auto headline = r.layout.find("headsUp.headline");
    ASSERT_TRUE(headline);
    auto card = r.layout.find("headsUp.card");
    ASSERT_TRUE(card);
    expectInside(r.layout, {"headsUp.headline", "headsUp.chip", "headsUp.buttons", "headsUp.breakNow"}, card->frame);
    // The card's face and the mango time chip.
    EXPECT_EQ(pixel(r.image, card->frame.minX() + 6, card->frame.midY()), roleHex(Role::raised()));
    auto chip = r.layout.find("headsUp.chip");
    ASSERT_TRUE(chip);
    // Close to the chip's corner, where its fill is expected without the text.
    EXPECT_EQ(pixel(r.image, chip->frame.minX() + 4, chip->frame.minY() + 5), roleHex(Role::time()));
    // The page shows beyond the card.
    EXPECT_EQ(pixel(r.image, 2, 2), roleHex(Role::page()));
}

TEST_F(RenderFixture, HeadsUpBeforeALongBreak) {
    makeModel(true);
    ASSERT_EQ(world.model->upcomingKind(), BreakKind::long_);
    auto r = draw(headsUp(nullptr), {438, 160}, "heads-up-long");
    auto card = r.layout.find("headsUp.card");
    ASSERT_TRUE(card);
    // Asked for by itself so that the test stops when the status line is missing, rather than
    // going on to the bounds.
    ASSERT_TRUE(r.layout.find("headsUp.status.0"));
    expectInside(r.layout, {"headsUp.headline", "headsUp.status.0", "headsUp.buttons"}, card->frame);
}

TEST_F(RenderFixture, HeadsUpAnswering) {
    makeModel(false);
    Toast toast;
    toast.title = "Snoozed for 5 min";
    toast.subtitle = "Back at 10:06 \u00B7 2 snoozes left";
    toast.mood = PlumiMood::snoozed;
    // Drawn once while the countdown shows (its height is measured), then
    // settled on the answer.
    auto answer = std::make_shared<HeadsUpAnswer>();
    // One view serves both drawings, as the height measured in the first is read from it
    // afterwards.
    HeadsUpView view;
    view.model = world.model.get();
    view.answer = answer;
    view.clock = [this] { return world.clock; };
    draw(onPage(view.body().frame(platform::FrameSpec{410.0, 132.0, platform::Alignment::top()})), {438, 160},
         "heads-up-before-answer");
    EXPECT_GT(*view.countdownHeight, 60);
    // Set one second before the drawn instant, so the second drawing shows the answer after its
    // entrance instead of at its first moment.
    answer->set(toast, drawnAt - 1);
    auto r = draw(onPage(view.body().frame(platform::FrameSpec{410.0, 132.0, platform::Alignment::top()})), {438, 160},
                  "heads-up-answer");
    EXPECT_FALSE(r.layout.find("headsUp.headline")) << "the countdown is gone";
    auto card = r.layout.find("headsUp.card");
    ASSERT_TRUE(card);
    expectInside(r.layout, {"headsUp.answerTitle", "headsUp.answerSubtitle"}, card->frame);
    // Settled: the card is as tall as the mascot plus its padding.
    EXPECT_NEAR(card->frame.height, 72 + 24 + 7, 4);
}

TEST_F(RenderFixture, PillCountingAndHolding) {
    makeModel(false);
    world.tickUntil([&] { return world.model->secondsUntilBreak() <= 4; });
    // The memory is shared with the view and kept for both pictures, so what it observes between
    // them reaches the second.
    CountdownView view{world.model.get(), std::make_shared<PillMemory>(), nullptr};
    // A lambda, so that the body is built again for the second picture from the changed model and
    // memory. The pill's own width is left open, which is why it can be narrower than the 244 of
    // the stage around it.
    auto pill = [&] {
        return onPage(view.body()
                          .frame(platform::FrameSpec{std::nullopt, 56.0})
                          .frame(platform::FrameSpec{244.0, 72.0, platform::Alignment::bottomLeading()}));
    };
    auto counting = draw(pill(), {272, 100}, "pill-counting");
    auto node = counting.layout.find("pill");
    ASSERT_TRUE(node);
    EXPECT_NEAR(node->frame.height, 56, 0.5);
    EXPECT_LT(node->frame.width, 244);
    expectInside(counting.layout, {"pill.first", "pill.second"}, node->frame);
    EXPECT_EQ(pixel(counting.image, node->frame.midX(), node->frame.minY() + 6), roleHex(Role::time()));

    // Typing is switched on first because the next line asks the model whether the pill waits for
    // it. The memory is told with a time one second back, so the change is already a second old
    // when drawn.
    ModelStaging(*world.model).setTypingNow(true);
    view.memory->observe(CountdownView::waitsForTyping(*world.model), drawnAt - 1);
    auto holding = draw(pill(), {272, 100}, "pill-holding");
    auto held = holding.layout.find("pill");
    ASSERT_TRUE(held);
    expectInside(holding.layout, {"pill.first", "pill.second"}, held->frame);
    EXPECT_GT(held->frame.width, node->frame.width) << "\"finish typing\" is wider than a number";
}

TEST_F(RenderFixture, ToastsWithAndWithoutSubtitle) {
    makeModel(false);
    Toast plain;
    plain.title = "Plumi's up!";
    plain.mood = PlumiMood::peek;
    Toast full = plain;
    full.title = "Nice rest";
    full.subtitle = "3 breaks today \u00B7 Plumi grew its paws";
    full.closable = true;
    // The longest the reset-settings notice gets: two long keys and more.
    const Toast reset = AppModel::resetSettingsToast(
        {"hideRemindersFromScreenRecordings", "remindersDuringSmartPause", "volume", "workInterval"},
        "settings.json.unreadable-20261216T124500Z-2");
    // The stage of 420 x 96 plus 14 on each side makes the 448 x 124 drawn for each toast.
    for (const auto& [toast, name] : {std::pair{plain, "toast-title"}, std::pair{full, "toast-subtitle"},
                                      std::pair{reset, "toast-settings-reset"}}) {
        ToastView view{toast, world.model->today(), [] {}, [] {}, nullptr, nullptr};
        auto r = draw(onPage(view.body().frame(platform::FrameSpec{420.0, 96.0})), {448, 124}, name);
        auto card = r.layout.find(ToastView::cardId);
        ASSERT_TRUE(card);
        EXPECT_NEAR(card->frame.width, 420, 0.5);
        std::vector<std::string> ids{ToastView::titleId};
        // Subtitle and close button are looked up only when the toast has them, since
        // expectInside() fails on an identity it can't find.
        if (toast.subtitle) ids.push_back(ToastView::subtitleId);
        if (toast.closable) ids.push_back(ToastView::closeId);
        expectInside(r.layout, ids, card->frame);
        EXPECT_EQ(pixel(r.image, card->frame.maxX() - 12, card->frame.maxY() - 14), roleHex(Role::raised()));
    }
}

TEST_F(RenderFixture, NudgeCardsMidExercise) {
    makeModel(false);
    const PlumiDay day = world.model->today();
    struct Case {
        Toast toast;
        // Seconds into the exercise. It sets both the view's start, drawnAt - t, and the elapsed
        // time of the environment's clock, so the two agree.
        double t;
        const char* name;
    };
    const Case cases[] = {
        {Toast::blink(2, day), 1.03, "nudge-blink"},
        {Toast::posture(2, day), 2.6, "nudge-posture"},
        {Toast::breath(2, day), 5, "nudge-breath"},
    };
    for (const auto& c : cases) {
        // Of the 368 x 226 drawn below, 28 each way is page and 52 more is room underneath, which
        // leaves 340 x 146 for the view around its 330 x 102 card.
        ReminderView view{c.toast, day, 1, nullptr, [] {}, drawnAt - c.t, nullptr};
        // Room below for the posture card's fall.
        auto r = draw(onPage(view.body().padding(platform::edgeBottom, 52)), {368, 226}, c.name, c.t);
        auto card = r.layout.find(NudgeReach::cardId);
        ASSERT_TRUE(card) << c.name;
        EXPECT_NEAR(card->frame.width, 330, 0.5) << c.name;
        EXPECT_NEAR(card->frame.height, 102, 0.5) << c.name;
        expectInside(r.layout, {"followAlong.title", "followAlong.status"}, card->visualFrame);
        // The layout frame gives the card's size, while this one follows the card to where it is
        // seen. For the posture card its middle must lie past 109, more than 10 below the resting
        // 99.
        const auto& f = card->visualFrame;
        // Made a std::string because comparing two char pointers would compare addresses, not the
        // words.
        if (std::string(c.name) == "nudge-blink") {
            // The lids are closing: the line colour at the card's top and bottom.
            EXPECT_EQ(pixel(r.image, f.midX(), f.minY() + 8), roleHex(Role::line()));
            EXPECT_EQ(pixel(r.image, f.midX(), f.maxY() - 8), roleHex(Role::line()));
        } else if (std::string(c.name) == "nudge-breath") {
            // The tide fills the lower part of the card.
            EXPECT_EQ(pixel(r.image, f.maxX() - 20, f.maxY() - 8), roleHex(Role::tide()));
            // Near the top the card still has its own face, so the tide is shown to be partway up
            // and not over the whole card.
            EXPECT_EQ(pixel(r.image, f.maxX() - 20, f.minY() + 8), roleHex(Role::raised()));
        } else {
            // The card hangs on its string below its resting place (its
            // middle 14 + 34 + 51 down at rest).
            EXPECT_GT(f.midY(), 99 + 10);
        }
    }
}

}  // namespace
}  // namespace plumi
