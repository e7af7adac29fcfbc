#pragma once

#include <memory>
#include <string>

#include "Platform/View/Environment.hpp"

namespace plumi::platform {

// Plain text on the system clipboard, as text fields copy and paste it. The
// host hands one down as `clipboardKey`; off screen there is none and copy
// and paste do nothing.
class TextClipboard {
public:
    virtual ~TextClipboard() = default;
    virtual std::string text() = 0;
    virtual void setText(const std::string& text) = 0;
};

inline const EnvironmentKey<std::shared_ptr<TextClipboard>> clipboardKey{nullptr};

}  // namespace plumi::platform
