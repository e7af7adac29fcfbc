#pragma once

// Small pieces the note views share.

#include <functional>
#include <string>

#include "Platform/View/View.hpp"
#include "PlumiCore/Settings/SettingsEnums.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"

namespace plumi {

// Text that may shrink to `factor` of its size before it is cut.
platform::View minimumScale(const platform::View& view, double factor);

// A sticker button with a tooltip and, when given, a spoken label of its own
// (where its words are short for what it does).
platform::View noteButton(std::string id, ButtonLabel label, std::function<void()> action, StickerButtonStyle style,
                          std::string help = {}, std::string spoken = {});

// A note's content in the app's look: the appearance setting's colour scheme
// (the desktop's for `system`), with the desktop's contrast and motion.
platform::View withNoteLook(const platform::View& view, Appearance appearance);

// The hover report behind a note's card: entering (true) and leaving (false),
// never a click. Nothing is added without a callback.
platform::View pointerHover(const platform::View& card, const std::string& id, std::function<void(bool)> onHover);

}  // namespace plumi
