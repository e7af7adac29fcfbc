#include "Platform/TextPictures.hpp"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <unordered_map>

#include "Platform/PixelPicture.hpp"

namespace plumi::platform {
namespace {

struct TextPictureKey {
    std::uint64_t text = 0;
    PixelPlacement placement;
    friend bool operator==(const TextPictureKey&, const TextPictureKey&) = default;
};

struct TextPictureKeyHash {
    std::size_t operator()(const TextPictureKey& key) const {
        std::size_t h = std::hash<std::uint64_t>{}(key.text);
        for (const double v : {key.placement.xx, key.placement.yy, key.placement.dx, key.placement.dy})
            h = h * 1099511628211u ^ std::hash<double>{}(v);
        return h;
    }
};

// A text seen at a placement; its picture is kept the second time it is.
struct SeenText {
    TextPictureKey key;
    PixelPicture picture;
};

// A long settings page holds thousands of texts, and a whole redraw while it
// scrolls by fractions of a pixel meets each at a new placement: keeping
// every picture would fill the memory with ones never placed again. Only a
// text met twice at one placement (a still window's texts, redrawn where
// something moves) keeps one. Most recently used first, bounded by count
// and bytes; a window's worth of labels at twice the pixels fits well inside.
constexpr std::size_t mostSeenTexts = 1024;
constexpr std::size_t mostTextPictureBytes = 16u << 20;
// A larger text (a long wrapped paragraph) is drawn directly: its picture
// would push out many labels.
constexpr double largestTextPictureBytes = 2u << 20;

// Set once this thread's kept pictures are destroyed at its exit: a text
// let go of after that (one held by a static) has nothing to forget.
thread_local bool seenTextsGone = false;

// Per thread, as off-screen frames may be drawn away from the main thread.
struct SeenTexts {
    SeenTexts() = default;
    SeenTexts(const SeenTexts&) = delete;
    SeenTexts& operator=(const SeenTexts&) = delete;
    ~SeenTexts() { seenTextsGone = true; }

    std::list<SeenText> recent;
    std::unordered_map<TextPictureKey, std::list<SeenText>::iterator, TextPictureKeyHash> index;
    // How many entries each text has, so a text that kept none is let go
    // of without a look through the list.
    std::unordered_map<std::uint64_t, int> perText;
    std::size_t bytes = 0;
    int drawings = 0;

    void add(const TextPictureKey& key) {
        recent.push_front({key, PixelPicture()});
        index.emplace(key, recent.begin());
        ++perText[key.text];
    }
    void erase(std::list<SeenText>::iterator entry) {
        bytes -= entry->picture.bytes();
        if (const auto count = perText.find(entry->key.text); count != perText.end() && --count->second == 0)
            perText.erase(count);
        index.erase(entry->key);
        recent.erase(entry);
    }
    void trim() {
        // The newest stays whatever its size; the oldest go past either bound.
        while (recent.size() > 1 && (recent.size() > mostSeenTexts || bytes > mostTextPictureBytes))
            erase(std::prev(recent.end()));
    }
    void forget(std::uint64_t text) {
        const auto count = perText.find(text);
        if (count == perText.end()) return;
        for (int left = count->second; left > 0;) {
            // Entries of one text are few (one per placement it was drawn at).
            auto entry = std::find_if(recent.begin(), recent.end(),
                                      [text](const SeenText& seen) { return seen.key.text == text; });
            if (entry == recent.end()) break;
            --left;
            erase(entry);
        }
    }
};

thread_local SeenTexts seenTexts;

std::atomic<std::uint64_t> lastTextSerial{0};

}  // namespace

std::uint64_t newTextSerial() { return lastTextSerial.fetch_add(1, std::memory_order_relaxed) + 1; }

int textPictureDrawings() { return seenTexts.drawings; }

std::size_t keptTextPictures() { return seenTexts.recent.size(); }

void forgetTextPictures(std::uint64_t text) {
    if (!seenTextsGone) seenTexts.forget(text);
}

void drawKeptText(Canvas& canvas, std::uint64_t text, const Rect& bounds, const std::function<void(Canvas&)>& content) {
    if (canvas.drawsNothing()) return;
    const std::optional<PixelPlacement> placement = PixelPicture::placementOf(canvas, bounds);
    const bool small = placement && (bounds.width * placement->xx + 8) * (bounds.height * placement->yy + 8) * 4 <=
                                        largestTextPictureBytes;
    if (!placement || !small || bounds.isEmpty()) {
        content(canvas);
        return;
    }
    SeenTexts& seen = seenTexts;
    const TextPictureKey key{.text = text, .placement = *placement};
    const auto found = seen.index.find(key);
    if (found == seen.index.end()) {
        // Drawn through a picture all the same: glyphs set straight onto the
        // canvas round differently where neighbours share a pixel, and a
        // partial redraw placing the kept picture must give a whole frame's
        // pixels exactly. This one passes, so only the part inside the clip
        // is drawn.
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        cairo_clip_extents(canvas.cairo(), &x0, &y0, &x1, &y1);
        const Rect part = intersection(bounds, Rect{x0, y0, x1 - x0, y1 - y0});
        if (!part.isEmpty()) PixelPicture(*placement, part, content).place(canvas);
        seen.add(key);
        seen.trim();
        return;
    }
    seen.recent.splice(seen.recent.begin(), seen.recent, found->second);
    SeenText& entry = seen.recent.front();
    if (!entry.picture) {
        entry.picture = PixelPicture(*placement, bounds, content);
        seen.bytes += entry.picture.bytes();
        ++seen.drawings;
        seen.trim();
    }
    entry.picture.place(canvas);
}

}  // namespace plumi::platform
