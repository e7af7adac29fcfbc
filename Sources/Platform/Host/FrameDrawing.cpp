#include "Platform/Host/FrameDrawing.hpp"

#include "Platform/Canvas.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/ViewResources.hpp"

namespace plumi::platform {

namespace {

// The environment a window's layout starts from.
Environment frameEnvironment(const Environment& environment, Time time, double scale, ViewStateStore& state) {
    return rootEnvironment(environment.with(windowVisibleKey, true).with(viewStateKey, &state), time, scale);
}

std::unique_ptr<ViewLayout> layOut(const View& root, Size size, double scale, Time time, const Environment& environment,
                                   ViewStateStore& state, ViewResources& resources) {
    return std::make_unique<ViewLayout>(root, size, time, resources, frameEnvironment(environment, time, scale, state));
}

void drawLayout(cairo_t* cr, const ViewLayout& layout) {
    Canvas canvas(cr);
    layout.draw(canvas);
}

void endFrame(ViewStateStore& state, ViewResources& resources) {
    resources.endFrame();
    state.endFrame();
}

// Past this share of the window, drawing only parts of it saves little.
constexpr double mostOfTheWindow = 0.6;

// Draws the frame's layout into the buffer: only `areas` where they are known
// and small enough, otherwise the whole window.
void drawInto(FrameBuffer& buffer, BufferedFrame& frame, const std::vector<Rect>* areas, Size size, double scale) {
    const auto draw = [&](cairo_t* cr) { drawLayout(cr, *frame.layout); };
    if (areas) frame.partial = buffer.redraw(size, scale, *areas, draw, mostOfTheWindow);
    if (!frame.partial) buffer.render(size, scale, draw);
}

// A layout carried on where one thing was made anew: what lies under it
// stays as it was, so it is kept once and put back under it in later
// frames instead of being drawn again.
void drawOverKept(FrameBuffer& buffer, BufferedFrame& frame, const std::vector<Rect>& areas, Size size, double scale) {
    const ViewLayout& layout = *frame.layout;
    const auto& remakes = layout.remakes();
    for (const ViewLayout::Remake& remake : remakes)
        if (remake.drawn) buffer.forgetUnder(*remake.drawn, remake.place);
    const LayoutNode* moving = remakes.size() == 1 ? remakes.front().node : nullptr;
    const auto whole = [&](cairo_t* cr) { drawLayout(cr, layout); };
    // Key 0 keeps nothing for this frame, and leaves what is kept for others.
    FrameBuffer::SplitDrawing split{.key = 0, .all = whole, .under = {}, .over = {}};
    if (moving && remakes.front().place != 0 && layout.drawsApartAt(*moving)) {
        split.key = remakes.front().place;
        split.under = [&](cairo_t* cr) {
            Canvas canvas(cr);
            layout.drawSplit(canvas, *moving, false);
        };
        split.over = [&](cairo_t* cr) {
            Canvas canvas(cr);
            layout.drawSplit(canvas, *moving, true);
        };
    }
    frame.partial = buffer.redraw(size, scale, areas, split, mostOfTheWindow);
    if (!frame.partial) buffer.render(size, scale, whole);
}

}  // namespace

std::unique_ptr<ViewLayout> drawViewFrame(cairo_t* cr, const View& root, Size size, double scale, Time time,
                                          const Environment& environment, ViewStateStore& state,
                                          ViewResources& resources) {
    auto layout = layOut(root, size, scale, time, environment, state, resources);
    drawLayout(cr, *layout);
    endFrame(state, resources);
    return layout;
}

BufferedFrame drawViewFrame(FrameBuffer& buffer, const ViewLayout* before, const View& root, Size size, double scale,
                            Time time, const Environment& environment, ViewStateStore& state,
                            ViewResources& resources) {
    BufferedFrame frame{layOut(root, size, scale, time, environment, state, resources)};
    const auto areas = before ? frame.layout->changedAreas(*before) : std::nullopt;
    drawInto(buffer, frame, areas ? &*areas : nullptr, size, scale);
    // Even a frame where nothing needed drawing ends, for what it read to be kept.
    endFrame(state, resources);
    return frame;
}

BufferedFrame drawViewFrameAfter(FrameBuffer& buffer, std::unique_ptr<ViewLayout> last,
                                 const std::function<View()>& root, Size size, double scale, Time time,
                                 const Environment& environment, ViewStateStore& state, ViewResources& resources) {
    if (last && last->size() == size) {
        if (const auto* areas = last->advance(time, frameEnvironment(environment, time, scale, state))) {
            BufferedFrame frame{.layout = std::move(last), .carriedOn = true};
            drawOverKept(buffer, frame, *areas, size, scale);
            resources.endFrame();
            state.endFrameRemaking(frame.layout->remade());
            return frame;
        }
    }
    return drawViewFrame(buffer, last.get(), root(), size, scale, time, environment, state, resources);
}

}  // namespace plumi::platform
