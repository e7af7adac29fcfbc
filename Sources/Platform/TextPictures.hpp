#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "Platform/Canvas.hpp"
#include "Platform/Geometry.hpp"

namespace plumi::platform {

// Kept pictures of set texts, so a live window redrawing a small area each
// frame composites the texts there instead of setting their glyphs again.
// A text is named by a serial number no other text of the process shares,
// so a picture never outlives its meaning when a text's memory is reused.
//
// Draws `content` (everything it draws lies inside `bounds`, user space) for
// text `text`. Where the canvas can place a picture pixel for pixel the text
// is drawn into one and composited under the canvas's clip, whatever its
// shape, so every drawing at that placement gives the same pixels; the
// picture is kept from the second drawing on. Elsewhere (a turned canvas)
// `content` draws directly.
void drawKeptText(Canvas& canvas, std::uint64_t text, const Rect& bounds, const std::function<void(Canvas&)>& content);

// A number for a new text, never handed out before.
std::uint64_t newTextSerial();

// Lets go of the pictures kept for `text` on this thread: no text draws
// under that number again once it is gone.
void forgetTextPictures(std::uint64_t text);

// The number naming one text's kept pictures, held by the text: when the
// text goes, so do its pictures (on the thread it goes on; pictures kept on
// another thread age out), instead of staying in memory until newer texts
// push them out. A moved-from serial names nothing.
class TextSerial {
public:
    TextSerial() : value_(newTextSerial()) {}
    TextSerial(TextSerial&& other) noexcept : value_(std::exchange(other.value_, 0)) {}
    TextSerial& operator=(TextSerial&& other) noexcept {
        if (this != &other) {
            release();
            value_ = std::exchange(other.value_, 0);
        }
        return *this;
    }
    ~TextSerial() { release(); }

    std::uint64_t value() const { return value_; }

private:
    void release() {
        if (value_ != 0) forgetTextPictures(value_);
    }
    std::uint64_t value_ = 0;
};

// How many text pictures this thread has drawn to keep, and how many it
// holds now (texts seen once included), for tests.
int textPictureDrawings();
std::size_t keptTextPictures();

}  // namespace plumi::platform
