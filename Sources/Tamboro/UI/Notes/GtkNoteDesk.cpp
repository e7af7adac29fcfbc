#include "Tamboro/UI/Notes/GtkNoteDesk.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "Platform/Host/HostWindow.hpp"
#include "Platform/Shell/FreedMemory.hpp"
#include "Platform/Shell/ScreenCover.hpp"
#include "Platform/Shell/SystemClock.hpp"
#include "Platform/Shell/WindowShape.hpp"
#include "Platform/SystemLook/SystemLook.hpp"
#include "Platform/View/ViewLayout.hpp"
#include "Tamboro/Plumi/SoftPlumiLayerCache.hpp"
#include "Tamboro/System/X11/X11Desktop.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"

namespace plumi {

namespace {

// A note panel: a host window that never activates the app.
class HostPanelWindow final : public PanelWindow {
public:
    HostPanelWindow(platform::Size size, const std::string& identifier,
                    std::shared_ptr<platform::ViewResources> resources, std::function<Time()> now)
        : now_(std::move(now)), resources_(std::move(resources)),
          host_(
              platform::HostWindowOptions{.size = size,
                                          .panel = true,
                                          .acceptsFocus = false,
                                          .transparent = true,
                                          .clickThrough = false,
                                          .level = platform::WindowLevel::status,
                                          .allWorkspaces = true,
                                          .identifier = identifier,
                                          // What a screen reader calls it.
                                          .title = "Tamboro"},
              [] { return platform::View(); }, *resources_),
          size_(size) {
        host_.setFrame({0, 0, size.width, size.height});
        host_.setDrawnHandler([this] { frameDrawn(); });
    }
    ~HostPanelWindow() override {
        stopFrames();
        stopFollowingShape();
    }

    void setContent(std::function<platform::View()> content) override {
        content_ = content;
        host_.setContent(std::move(content));
        shape();
    }
    void invalidate() override {
        host_.invalidate();
        followShape();
    }
    void setFrame(const platform::Rect& frame) override {
        const bool resized = frame.width != size_.width || frame.height != size_.height;
        size_ = {frame.width, frame.height};
        origin_ = {frame.x, frame.y};
        host_.setFrame(frame);
        if (resized) shape();
    }
    // The frame as last set: the window manager is not asked (it may not
    // have placed a window that is not yet shown).
    platform::Rect frame() const override { return {origin_.x, origin_.y, size_.width, size_.height}; }
    void setAlpha(double alpha) override {
        alpha_ = alpha;
        host_.setAlpha(alpha);
    }
    double alpha() const override { return alpha_; }
    void setIgnoresMouse(bool ignores) override {
        ignoresMouse_ = ignores;
        host_.setClickThrough(ignores);
        shape();
    }
    bool ignoresMouse() const override { return ignoresMouse_; }
    void setSharingType(SharingType type) override { sharing_ = type; }
    SharingType sharingType() const override { return sharing_; }
    void show() override {
        // Under the break screen while it is up: shown once it goes.
        if (platform::ScreenCover::up()) {
            coverWait_ = platform::ScreenCover::whenDown([this] { show(); });
            return;
        }
        coverWait_.reset();
        host_.show();
        shape();
        if (GdkWindow* w = gtk_widget_get_window(host_.widget())) gdk_window_raise(w);
    }
    void hide() override {
        coverWait_.reset();
        stopFrames();
        stopFollowingShape();
        host_.hide();
    }
    bool isVisible() const override { return host_.isVisible(); }
    std::optional<platform::Rect> viewFrame(const std::string& id) const override {
        const platform::ViewLayout* layout = host_.lastLayout();
        if (!layout) return std::nullopt;
        auto node = layout->find(id);
        if (!node) return std::nullopt;
        return node->visualFrame;
    }
    std::optional<platform::Image> lastDrawing() const override {
        // An empty shape shows nothing, whatever the host drew before it.
        if (shapeEmpty_) return platform::Image::ofPoints(size_, gtk_widget_get_scale_factor(host_.widget()));
        return host_.lastDrawing();
    }

    void startFrames(std::function<void(double)> frame) override {
        stopFrames();
        frame_ = std::move(frame);
        tickId_ = gtk_widget_add_tick_callback(
            host_.widget(),
            +[](GtkWidget*, GdkFrameClock* clock, gpointer self) -> gboolean {
                auto* panel = static_cast<HostPanelWindow*>(self);
                const double stamp = static_cast<double>(platform::frameTime(clock)) / 1e6;
                // The callback may stop the frames: keep it alive for the call.
                auto frame = panel->frame_;
                if (frame) frame(stamp);
                return G_SOURCE_CONTINUE;
            },
            this, nullptr);
    }
    void stopFrames() override {
        if (tickId_ != 0) gtk_widget_remove_tick_callback(host_.widget(), tickId_);
        tickId_ = 0;
        frame_ = nullptr;
    }

private:
    // Where nothing composites, the window is cut to the note's drawn card
    // (bounding and, for notes that take the mouse, input shape): no box
    // around it.
    void shape() {
        if (host_.isComposited() || !content_ || size_.width < 1 || size_.height < 1) return;
        applyShape(renderNow());
        followShape();
    }
    platform::Image renderNow() const {
        return platform::render(content_(), size_, 1, now_(), platform::Environment{}, resources_.get());
    }
    void applyShape(const platform::Image& picture) { applyShape(picture.surface()); }
    // Read in place: a moving note reshapes at every frame.
    void applyShape(cairo_surface_t* picture) {
        platform::shapeToPicture(host_.widget(), picture, !ignoresMouse_);
        shapeEmpty_ = showsNothing(picture);
    }

    // A shape taken once would hold a moving note to its first frame: to
    // nothing at all for a note that fades in, as the toolkit never draws
    // outside a window's shape. So the shape follows each frame the note
    // draws (read in place: most keep every pixel's opacity).
    // A frame may be drawn while the window paints: the shape changes once
    // the paint is over.
    void frameDrawn() {
        if (host_.isComposited() || drawnIdle_ != 0) return;
        drawnIdle_ = g_idle_add_full(
            G_PRIORITY_HIGH_IDLE,
            +[](gpointer self) -> gboolean {
                auto* panel = static_cast<HostPanelWindow*>(self);
                panel->drawnIdle_ = 0;
                panel->shapeToLastDrawing();
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
    }
    void shapeToLastDrawing() {
        if (!host_.isVisible() || !content_) return;
        if (cairo_surface_t* picture = host_.lastDrawingSurface()) applyShape(picture);
        followShape();
    }
    // Nothing draws into an empty shape: while it is empty, each display
    // frame looks at the note itself and lets it draw once there is
    // something to show.
    void followShape() {
        if (host_.isComposited() || shapeTick_ != 0 || !shapeEmpty_ || !host_.isVisible() || !content_) return;
        emptyFrames_ = 0;
        shapeTick_ = gtk_widget_add_tick_callback(
            host_.widget(),
            +[](GtkWidget*, GdkFrameClock*, gpointer self) -> gboolean {
                return static_cast<HostPanelWindow*>(self)->watchEmptyShape() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
            },
            this, nullptr);
    }
    void stopFollowingShape() {
        if (shapeTick_ != 0) gtk_widget_remove_tick_callback(host_.widget(), shapeTick_);
        shapeTick_ = 0;
        if (drawnIdle_ != 0) g_source_remove(std::exchange(drawnIdle_, 0u));
    }
    // One display frame of an empty shape; false once it is over.
    bool watchEmptyShape() {
        if (shapeEmpty_) {
            applyShape(renderNow());
            if (!shapeEmpty_) host_.invalidate();
        }
        emptyFrames_ = shapeEmpty_ ? emptyFrames_ + 1 : 0;
        // Something to show (its frames shape it from now on), or gone for good.
        if (!shapeEmpty_ || emptyFrames_ > maxEmptyFrames) {
            shapeTick_ = 0;
            return false;
        }
        return true;
    }
    static bool showsNothing(cairo_surface_t* surface) {
        if (surface == nullptr) return true;
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        if (data == nullptr) return true;
        const int width = cairo_image_surface_get_width(surface);
        const int height = cairo_image_surface_get_height(surface);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x)
                if ((row[x] >> 24) >= 128) return false;
        }
        return true;
    }
    // About two seconds of nothing to show: the note has gone.
    static constexpr int maxEmptyFrames = 120;

    std::function<Time()> now_;

    // Made before the host and let go after it: the host draws with them.
    std::shared_ptr<platform::ViewResources> resources_;
    platform::HostWindow host_;
    std::function<platform::View()> content_;
    platform::Size size_;
    platform::Point origin_;
    double alpha_ = 1;
    bool ignoresMouse_ = false;
    SharingType sharing_ = SharingType::readOnly;
    std::function<void(double)> frame_;
    guint tickId_ = 0;
    guint shapeTick_ = 0;
    guint drawnIdle_ = 0;
    bool shapeEmpty_ = false;
    int emptyFrames_ = 0;
    std::shared_ptr<void> coverWait_;  // waiting for the break screen to go
};

}  // namespace

GtkNoteDesk::GtkNoteDesk(Capturers capturers, Announce announce, Clock clock)
    : capturers_(std::move(capturers)), announce_(std::move(announce)), clock_(std::move(clock)) {}

GtkNoteDesk::~GtkNoteDesk() = default;

std::shared_ptr<platform::ViewResources> GtkNoteDesk::sharedResources() {
    if (auto held = resources_.lock()) return held;
    // When the last note has gone the app rests with none up for minutes:
    // the fonts' glyphs, the set texts, the stickers' pictures and the
    // mascots' layers go, and the memory they freed goes back to the system.
    std::shared_ptr<platform::ViewResources> made(new platform::ViewResources(clock_),
                                                  [](platform::ViewResources* gone) {
                                                      delete gone;
                                                      StickerBackground::forgetPictures();
                                                      SoftPlumi::sharedLayerCache().clear();
                                                      platform::returnFreedMemorySoon();
                                                  });
    resources_ = made;
    return made;
}

platform::ViewResources& GtkNoteDesk::resources() {
    pinned_ = sharedResources();
    return *pinned_;
}

std::unique_ptr<PanelWindow> GtkNoteDesk::makeWindow(platform::Size size, const std::string& identifier) {
    return std::make_unique<HostPanelWindow>(size, identifier, sharedResources(), clock_.wall);
}

std::vector<platform::Screen> GtkNoteDesk::screens() { return platform::currentScreens(); }

std::optional<platform::Point> GtkNoteDesk::pointer() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return std::nullopt;
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* device = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!device) return std::nullopt;
    int x = 0, y = 0;
    gdk_device_get_position(device, nullptr, &x, &y);
    return platform::currentScreenSpace().pointToUp({double(x), double(y)});
}

X11Desktop& GtkNoteDesk::desktop() {
    if (!desktop_) desktop_ = std::make_unique<X11Desktop>();
    return *desktop_;
}

std::optional<std::int64_t> GtkNoteDesk::frontmostPid() {
    lastFrontPid_.reset();
    auto active = desktop().activeWindow();
    if (!active || active->pid <= 0) return std::nullopt;
    lastFrontPid_ = active->pid;
    return lastFrontPid_;
}

std::vector<NudgePlacement::ListedWindow> GtkNoteDesk::windowList() {
    std::vector<NudgePlacement::ListedWindow> list;
    if (!lastFrontPid_) return list;
    const auto screens = platform::currentScreens();
    if (screens.empty()) return list;
    // Window-list space starts at the top left of the first screen.
    const platform::Rect primary = platform::currentScreenSpace().toDown(screens.front().frame);
    auto windows = desktop().windowsOf(static_cast<pid_t>(*lastFrontPid_));
    // The window manager lists bottom to top; the rule walks front to back.
    std::reverse(windows.begin(), windows.end());
    for (const auto& w : windows) {
        NudgePlacement::ListedWindow listed;
        listed.ownerPid = *lastFrontPid_;
        listed.layer = 0;  // the desktop has no window layers; hidden and clear windows are already left out
        listed.bounds = notes::Rect{w.x - primary.x, w.y - primary.y, w.width, w.height};
        list.push_back(listed);
    }
    return list;
}

Time GtkNoteDesk::now() { return clock_.now(); }

double GtkNoteDesk::monotonic() { return clock_.seconds(); }

bool GtkNoteDesk::composited() {
    GdkScreen* screen = gdk_screen_get_default();
    return screen != nullptr && gdk_screen_is_composited(screen);
}

bool GtkNoteDesk::reduceMotion() { return platform::SystemLook::current().reduceMotion; }

void GtkNoteDesk::announce(const std::string& text) {
    if (announce_) announce_(text);
}

std::optional<std::vector<std::string>> GtkNoteDesk::capturers() { return capturers_ ? capturers_() : std::nullopt; }

}  // namespace plumi
