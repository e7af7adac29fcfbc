/*
 * Gives the art tests a grid picture to draw into and a way to save it as a PNG. Each add takes
 * the next cell in reading order, runs the drawing callback with the origin moved to that cell,
 * checks the cell for ink and then sets the label beneath it. The canvas draws into the image, and
 * write drops the canvas before saving, so write has to come after the last add.
 */
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Support/BundledFonts.hpp"
#include "Platform/Canvas.hpp"
#include "Platform/Color.hpp"
#include "Platform/Fonts.hpp"
#include "Platform/Image.hpp"
#include "Platform/Resources.hpp"
#include "Platform/Typesetter.hpp"

namespace plumi::testing {

// Where the art tests leave their pictures: build/mascot-art in the tree.
inline std::filesystem::path artOutputFolder() {
    const auto folder = std::filesystem::path(TAMBORO_FIXTURES).parent_path().parent_path() / "build" / "mascot-art";
    std::filesystem::create_directories(folder);
    return folder;
}

inline const platform::Typesetter& labelSetter() {
    static const platform::Typesetter setter = [] {
        // The fonts are registered before the typesetter is built, and the static makes both
        // happen once, on first use.
        testsupport::registerBundledFontsOnce();
        return platform::Typesetter();
    }();
    return setter;
}

// A contact sheet: a grid of square cells on a paper ground, each with a
// small label under it.
class ArtSheet {
public:
    // With 6 columns, 1 row, 170-point cells and labels, the picture measures 6 * 176 + 6 = 1062
    // by 170 + 6 + 16 + 6 = 198.
    ArtSheet(int columns, int rows, double cell, bool labels = true,
             platform::Color ground = platform::Color::rgb(0xF2F2EC), double cellHeight = 0)
        : columns_(columns), cell_(cell), cellHeight_(cellHeight > 0 ? cellHeight : cell), label_(labels ? 16 : 0),
          image_(
              platform::Image::ofPoints({columns * (cell + gap) + gap, rows * (cellHeight_ + gap + label_) + gap}, 1)),
          canvas_(std::make_unique<platform::Canvas>(image_)) {
        canvas_->fill(
            platform::Path::rect({0, 0, static_cast<double>(image_.width()), static_cast<double>(image_.height())}),
            ground);
    }

    double cell() const { return cell_; }
    const platform::Image& image() const { return image_; }

    // A cell past columns times rows starts at or below the bottom edge, so it is not visible and
    // ends up in the blank list.
    void add(const std::string& label, const std::function<void(platform::Canvas&, platform::Size)>& draw) {
        const int col = index_ % columns_, row = index_ / columns_;
        ++index_;
        const double x = gap + col * (cell_ + gap), y = gap + row * (cellHeight_ + gap + label_);
        {
            auto saved = canvas_->saved();
            canvas_->translate(x, y);
            draw(*canvas_, {cell_, cellHeight_});
        }
        // Checked before the label is drawn, so that text cannot pass for ink. A cell without a
        // label is listed by its zero-based index.
        if (!inked({x, y, cell_, cellHeight_})) blank_.push_back(label.empty() ? std::to_string(index_ - 1) : label);
        if (label_ > 0 && !label.empty()) {
            platform::TextStyle style;
            style.font = {platform::bodyFamily, 10, 500, {}};
            style.color = platform::Color::rgb(0x55525A);
            const auto layout = labelSetter().layout(label, style, {.width = cell_ + gap - 2, .lineLimit = 1});
            layout.draw(*canvas_, {x, y + cellHeight_ + 1});
        }
    }

    // The labels of the cells whose drawing left no ink in their square.
    const std::vector<std::string>& blankCells() const { return blank_; }

    bool write(const std::string& name) const {
        canvas_.reset();
        return image_.writePNG(artOutputFolder() / (name + ".png"));
    }

private:
    // Whether any pixel of the box differs from the sheet's ground (taken at
    // the top left corner, which no cell covers).
    bool inked(platform::Rect box) const {
        const double k = image_.scale();
        const platform::Pixel ground = image_.pixel(0, 0);
        for (int py = int(box.y * k); py < int(box.maxY() * k) && py < image_.height(); ++py)
            for (int px = int(box.x * k); px < int(box.maxX() * k) && px < image_.width(); ++px)
                if (!(image_.pixel(px, py) == ground)) return true;
        return false;
    }

    static constexpr int gap = 6;
    // Members are initialised in this order: the image size needs cellHeight_ and label_, and the
    // canvas needs the finished image.
    int columns_;
    double cell_;
    double cellHeight_;
    double label_;
    platform::Image image_;
    mutable std::unique_ptr<platform::Canvas> canvas_;
    int index_ = 0;
    std::vector<std::string> blank_;
};

}  // namespace plumi::testing
