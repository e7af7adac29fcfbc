// The host's frames: laying the view out, drawing it and showing what changed.

#include "Platform/Host/ViewHost.hpp"

#include <gtk/gtk.h>

#include <optional>

#include "Platform/Canvas.hpp"
#include "Platform/Host/FrameDrawing.hpp"
#include "Platform/Host/ViewAccessible.hpp"
#include "Platform/View/Clipboard.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/ViewResources.hpp"

namespace plumi::platform {

void ViewHost::draw(void* crPointer) {
    auto* cr = static_cast<cairo_t*>(crPointer);
    const Size size{double(gtk_widget_get_allocated_width(area_)), double(gtk_widget_get_allocated_height(area_))};
    const double scale = gtk_widget_get_scale_factor(area_);
    // While the frame clock or the timer runs, they draw the frames and this
    // paint only shows them; otherwise (the model changed, the window came
    // back or was uncovered) the view is drawn anew here.
    if (stale_ || !frameClockRunning() || !layout_ || size != drawnSize_ || scale != drawnScale_) {
        renderFrame();
        // Drawn for only part of the window (it was uncovered): what else
        // changed goes at the next paint.
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        if (x1 > 0 || y1 > 0 || x2 < size.width || y2 < size.height) queueDamage();
    }
    // The buffer keeps the view's own drawing; a painted ground goes under it
    // on the window. A kept ground is the window's own background, drawn
    // first: go over it.
    if (ground_.kind == Ground::Kind::color) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, ground_.color.red, ground_.color.green, ground_.color.blue, 1);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    frame_.present(cr, ground_.kind == Ground::Kind::clear ? FrameBuffer::Mode::replace : FrameBuffer::Mode::over);
}

void ViewHost::drawTimedFrame() {
    // The frame is drawn now, and only what changed goes to the window.
    inTick_ = true;
    renderFrame();
    inTick_ = false;
    if (!presentDamage()) queueDamage();
}

bool ViewHost::presentDamage() {
    const WindowPresenter::Ground ground{
        .clear = ground_.kind == Ground::Kind::clear,
        .color = ground_.kind == Ground::Kind::color ? std::optional<Color>(ground_.color) : std::nullopt};
    return presenter_.present(area_, frame_.surface(), frame_.damage(), drawnScale_, ground);
}

void ViewHost::renderFrame() {
    frameStartMicros_ = monotonicMicros();
    const Size size{double(gtk_widget_get_allocated_width(area_)), double(gtk_widget_get_allocated_height(area_))};
    const double scale = gtk_widget_get_scale_factor(area_);
    const Time time = resources_.clock().now();
    if (frameEnvironmentStale_) {
        frameEnvironment_ = environment_.with(interactionKey, std::shared_ptr<const InteractionState>(interaction_))
                                .with(clipboardKey, std::shared_ptr<TextClipboard>(clipboard_));
        if (windowValues_) frameEnvironment_ = windowValues_(frameEnvironment_);
        frameEnvironmentStale_ = false;
    }
    const Environment& env = frameEnvironment_;
    const auto root = [this] { return content_ ? content_() : View(); };
    // A frame clock tick with the model unchanged carries the last layout on
    // and redraws only what moves.
    const bool onlyTimePassed = inTick_ && !stale_ && size == drawnSize_ && scale == drawnScale_ && layout_;
    stale_ = false;
    drawnSize_ = size;
    drawnScale_ = scale;
    // Drawn in client memory, then sent to the window in one piece: thousands
    // of small shapes drawn straight onto an X11 surface each cost a request.
    BufferedFrame drawn = onlyTimePassed
                              ? drawViewFrameAfter(frame_, std::move(layout_), root, size, scale, time, env, state_,
                                                   resources_)
                              : drawViewFrame(frame_, nullptr, root(), size, scale, time, env, state_, resources_);
    layout_ = std::move(drawn.layout);
    ++drawCount_;
    if (drawn.partial) ++partialDrawCount_;
    // A layout carried on moved only what animates: the controls, the focus
    // and what a screen reader reads are as they were, and each search
    // below would walk the whole layout again for nothing.
    if (!drawn.carriedOn) {
        ++layoutCount_;
        // The input method's candidate window goes next to the field being typed in.
        // (Nothing to look for when nothing is focused: the search walks the whole layout.)
        if (auto focused = interaction_->focused.empty() ? std::nullopt : layout_->control(interaction_->focused);
            focused && focused->actions->onText) {
            GdkRectangle r{int(focused->frame.x), int(focused->frame.y), int(focused->frame.width),
                           int(focused->frame.height)};
            gtk_im_context_set_cursor_location(im_, &r);
        }
        settleFocus();
    }
    accessibleViewChanged(area_);
    updateFrameClock(layout_->frameInterval());
    if (drawnHandler_) drawnHandler_();
}

void ViewHost::queueDamage() {
    if (!gtk_widget_get_mapped(area_)) return;
    const CairoRegion region = wholePointsCovering(frame_.damage());
    if (!cairo_region_is_empty(region.get())) gtk_widget_queue_draw_region(area_, region.get());
}

}  // namespace plumi::platform
