/*
 * Settles one monitor list from two sources that can differ in count and in units. When RandR's
 * list is the longer, its rectangles are first divided into layout pixels, because the overlap
 * with GDK's monitors means something only in shared units.
 */
#include "Platform/Host/MonitorList.hpp"

#include <algorithm>

namespace plumi::platform {
namespace {

Rect overlapOf(const Rect& a, const Rect& b) {
    const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Monitors that merely touch do not overlap: spans 0 to 1920 and 1920 to 3840 give x0 = x1 =
    // 1920.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

double areaOf(const Rect& r) { return r.isEmpty() ? 0 : r.width * r.height; }

// Primary first, the others in order; the first stands in when none is primary.
template <class Shape>
std::vector<const Shape*> primaryFirst(const std::vector<Shape>& list) {
    // The pointers lead into `list`, which must outlive them. An empty list gives an empty result.
    std::vector<const Shape*> out;
    auto primary = std::find_if(list.begin(), list.end(), [](const Shape& m) { return m.primary; });
    if (primary == list.end()) primary = list.begin();
    if (primary != list.end()) out.push_back(&*primary);
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it != primary) out.push_back(&*it);
    return out;
}

}  // namespace

std::vector<MonitorShape> chooseMonitors(const std::vector<GdkMonitorShape>& gdk,
                                         const std::vector<RandrMonitorShape>& randr) {
    std::vector<MonitorShape> out;
    if (randr.size() <= gdk.size()) {
        for (const GdkMonitorShape* m : primaryFirst(gdk))
            out.push_back({.geometry = m->geometry, .workArea = m->workArea, .scale = m->scale, .name = m->name});
        return out;
    }
    // GDK's X11 backend scales the whole display by one factor.
    const int scale = gdk.empty() ? 1 : std::max(1, gdk.front().scale);
    for (const RandrMonitorShape* m : primaryFirst(randr)) {
        const Rect& g = m->geometry;
        const Rect geometry{g.x / scale, g.y / scale, g.width / scale, g.height / scale};
        const GdkMonitorShape* host = nullptr;
        // Starting from 0 with a strict comparison leaves host null when nothing overlaps, and
        // lets the earlier monitor win a tie.
        double best = 0;
        for (const GdkMonitorShape& candidate : gdk) {
            const double overlap = areaOf(overlapOf(candidate.geometry, geometry));
            if (overlap > best) best = overlap, host = &candidate;
        }
        // If GDK's work area runs from x 0 to 3840 and this monitor from 1920 to 3840, it keeps
        // the right half.
        Rect work = host ? overlapOf(host->workArea, geometry) : geometry;
        // Panels covering the whole monitor leave it its frame rather than nothing.
        if (work.isEmpty()) work = geometry;
        out.push_back({.geometry = geometry, .workArea = work, .scale = host ? host->scale : scale, .name = m->name});
    }
    return out;
}

}  // namespace plumi::platform
