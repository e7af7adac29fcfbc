#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/View/View.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"

namespace plumi {

// A segmented picker: one lower-case segment per label in a field-coloured
// capsule, the selected one (if any) on a Role.selected capsule. 24 tall
// when compact, 30 otherwise. Segment i is the control "<id>.<i>".
platform::View segmentsView(const std::string& id, const std::vector<std::string>& labels,
                            std::optional<std::size_t> selected, std::function<void(std::size_t)> onSelect,
                            StickerButtonStyle::Size size = StickerButtonStyle::Size::regular);

// The same over any options that compare equal: an option is selected when
// it equals `value`; a click hands the option to `onSelect`.
template <class T>
struct Segments {
    std::string id;
    std::vector<T> options;
    T value;
    std::function<void(const T&)> onSelect;
    StickerButtonStyle::Size size = StickerButtonStyle::Size::regular;
    std::function<std::string(const T&)> label;

    // The index of the selected option; nothing when the value is none of them.
    std::optional<std::size_t> selectedIndex() const {
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (options[i] == value) return i;
        }
        return std::nullopt;
    }

    platform::View view() const {
        std::vector<std::string> labels;
        labels.reserve(options.size());
        for (const T& option : options) labels.push_back(label ? label(option) : std::string());
        auto choose = [options = options, onSelect = onSelect](std::size_t i) {
            if (onSelect && i < options.size()) onSelect(options[i]);
        };
        return segmentsView(id, labels, selectedIndex(), choose, size);
    }
};

}  // namespace plumi
