// The settings window's timed fades in a real window: a click on the
// sidebar fades the Nudges page in (0.4 s), and a deep link to one of its
// rows flashes the row, in over 0.4 s and out over 0.3 s. Each counts from
// the frame that first draws it, so every fade runs its whole length in the
// frames the window shows, whenever the model's second ticks.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Support/SettingsWindowInArea.hpp"
#include "Platform/Host/ViewArea.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

// Last: X11's names would clash with the headers above.
#include "Support/GtkOnPrivateDisplay.hpp"

namespace plumi {
namespace {

using namespace settingsui;
using namespace platform;

const std::string nudgesTab = "settings.sidebar." + std::to_string(rawValue(SettingsPage::reminders));
const std::string litRow = "Hide them from screenshots, recordings, and shares";
// The row above it in the same card, never lit: the card's own colour.
const std::string plainRow = "Show on every screen";

using Ink = std::array<int, 3>;

// What one drawn frame showed: its time, the page's opacity and the colour
// just inside the left edge of the lit row and of the plain one.
struct Frame {
    Time at;
    double page = 1;
    std::optional<Ink> lit, plain;
};

class SettingsFadesOnXvfb : public testsupport::GtkDisplaySuite {
protected:
    struct Hosted : testsupport::SettingsWindowInArea {
        GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        std::vector<Frame> frames;

        Hosted() {
            area->setSize({SettingsWindow::width, SettingsWindow::minHeight});
            area->setDrawnHandler([this] { record(); });
            gtk_container_add(GTK_CONTAINER(top), area->widget());
            gtk_widget_show_all(top);
        }
        ~Hosted() {
            gtk_widget_destroy(top);
            testsupport::pump(0.05);
        }
        void record() {
            const ViewLayout* layout = area->lastLayout();
            if (!layout) return;
            Frame f{.at = layout->time()};
            if (auto header = layout->find("settings.top")) f.page = header->opacity;
            f.lit = inkBeside(*layout, litRow);
            f.plain = inkBeside(*layout, plainRow);
            frames.push_back(f);
        }
        // The colour 6 pt in from the row's left edge, halfway down: inside
        // its light, left of its title.
        std::optional<Ink> inkBeside(const ViewLayout& layout, const std::string& row) const {
            cairo_surface_t* surface = area->lastDrawingSurface();
            const auto node = layout.find(row);
            if (!surface || !node || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return std::nullopt;
            cairo_surface_flush(surface);
            const int width = cairo_image_surface_get_width(surface);
            const double scale = width / SettingsWindow::width;
            const int x = static_cast<int>((node->visualFrame.minX() + 6) * scale);
            const int y = static_cast<int>(node->visualFrame.midY() * scale);
            if (x < 0 || y < 0 || x >= width || y >= cairo_image_surface_get_height(surface)) return std::nullopt;
            const unsigned char* p = cairo_image_surface_get_data(surface) +
                                     y * cairo_image_surface_get_stride(surface) + x * 4;
            return Ink{p[2], p[1], p[0]};
        }
        Point middleOf(const std::string& id) const {
            const auto control = area->lastLayout()->control(id);
            return control ? control->frame.center() : Point{-1, -1};
        }
        void click(const std::string& id) {
            const Point at = middleOf(id);
            area->pointerMoved(at);
            area->pointerPressed(at);
            area->pointerReleased(at);
        }
    };

    // The span of the frames, from `from` on, whose amount lies strictly
    // between its ends (with a small margin): how long the fade was seen
    // running, and when it was first seen at its end.
    struct Run {
        double seen = 0;          // seconds from the first to the last frame in between
        double toEnd = -1;        // seconds from the first frame in between to the first at the end
        std::size_t between = 0;  // frames in between
        double gap = 0;           // the longest wait for a frame, up to the first at the end
        // Whether the fade was seen running for `seconds`: a busy machine
        // draws fewer frames, so the first and the last frame in between may
        // each stand up to one wait for a frame inside its ends.
        bool seenFor(double seconds) const { return seen >= seconds - 2 * gap; }
    };
    template <class Amount>
    static Run runOf(const std::vector<Frame>& frames, std::size_t from, Amount amount, double start, double end) {
        Run run;
        std::optional<Time> first, last;
        for (std::size_t i = from; i < frames.size(); ++i) {
            if (i > from && run.toEnd < 0) run.gap = std::max(run.gap, frames[i].at - frames[i - 1].at);
            const std::optional<double> a = amount(frames[i]);
            if (!a) continue;
            const double p = (*a - start) / (end - start);
            if (p > 0.02 && p < 0.98) {
                if (!first) first = frames[i].at;
                last = frames[i].at;
                ++run.between;
            } else if (p >= 0.98 && first && run.toEnd < 0) {
                run.toEnd = frames[i].at - *first;
            }
        }
        if (first) run.seen = *last - *first;
        return run;
    }
};

TEST_F(SettingsFadesOnXvfb, ThePageFadeAndTheRowFlashEachRunTheirLengthInTheWindowsFrames) {
    Hosted h;
    ASSERT_TRUE(
        testsupport::pumpUntil([&] { return h.area->lastLayout() && h.area->lastLayout()->control(nudgesTab); }, 20));
    testsupport::pump(0.5);

    // A click on the sidebar shows the Nudges page: it fades in.
    std::size_t from = h.frames.size();
    h.click(nudgesTab);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return h.window.tab() == rawValue(SettingsPage::reminders); }, 5));
    testsupport::pump(0.8);
    const Run page = runOf(
        h.frames, from, [](const Frame& f) { return std::optional<double>(f.page); }, 0.0, 1.0);
    EXPECT_GE(page.between, 3u) << "the page did not fade in frame by frame";
    EXPECT_TRUE(page.seenFor(0.2)) << "the page's fade was cut short: " << page.seen << " s seen, frames " << page.gap
                                   << " s apart";
    EXPECT_LE(page.toEnd, 0.6) << "the page's fade ran past its length";

    // A deep link to one of its rows (as the Auto-pause page's link sends):
    // 0.4 s later the row is scrolled to and lit. The model's time and the
    // window's delays move by hand, the frames with the display's clock.
    h.model.setSettingsTurn(SettingsTurn{SettingsPage::reminders, litRow, std::nullopt, Uuid::random()});
    testsupport::pump(0.1);
    from = h.frames.size();
    h.world.wait(0.4);
    ASSERT_EQ(h.window.highlight(), litRow);
    testsupport::pump(1.0);
    // How far the lit row's colour stands from the card's.
    const auto lightOf = [](const Frame& f) -> std::optional<double> {
        if (!f.lit || !f.plain) return std::nullopt;
        double sum = 0;
        for (int i = 0; i < 3; ++i) sum += std::pow((*f.lit)[i] - (*f.plain)[i], 2);
        return std::sqrt(sum);
    };
    const std::optional<double> full = lightOf(h.frames.back());
    ASSERT_TRUE(full) << "the lit row and the row above it are not both in the window";
    ASSERT_GT(*full, 20) << "the lit row looks like the card";
    const Run in = runOf(h.frames, from, lightOf, 0.0, *full);
    EXPECT_GE(in.between, 3u) << "the flash did not fade in frame by frame";
    EXPECT_TRUE(in.seenFor(0.15)) << "the flash's fade in was cut short: " << in.seen << " s seen, frames " << in.gap
                                  << " s apart";

    // 1.6 s on it fades out over 0.3 s.
    from = h.frames.size();
    h.world.wait(1.6);
    ASSERT_FALSE(h.window.highlight());
    testsupport::pump(0.8);
    const Run out = runOf(h.frames, from, lightOf, *full, 0.0);
    EXPECT_GE(out.between, 3u) << "the flash did not fade out frame by frame";
    EXPECT_TRUE(out.seenFor(0.1)) << "the flash's fade out was cut short: " << out.seen << " s seen, frames " << out.gap
                                  << " s apart";
    EXPECT_LE(out.toEnd, 0.5) << "the flash's fade out ran past its length";
}

}  // namespace
}  // namespace plumi
