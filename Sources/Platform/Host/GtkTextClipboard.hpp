#pragma once

#include "Platform/View/Clipboard.hpp"

namespace plumi::platform {

// The display's CLIPBOARD selection, as plain UTF-8 text.
class GtkTextClipboard final : public TextClipboard {
public:
    std::string text() override;
    void setText(const std::string& text) override;
};

}  // namespace plumi::platform
