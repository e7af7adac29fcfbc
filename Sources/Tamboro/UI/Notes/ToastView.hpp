#pragma once

#include <functional>
#include <memory>

#include "Platform/View/View.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/App/Toast.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"

namespace plumi {

// The plain toast card: the day's mascot in the toast's mood beside the title
// and subtitle, a close button when closable, a chevron when a click opens
// something. A click anywhere but the close button runs `onTap`.
struct ToastView {
    Toast toast;
    PlumiDay day;
    std::function<void()> onTap;
    std::function<void()> onClose = [] {};
    std::function<void(bool)> onHover;  // none: no hover tracker
    std::shared_ptr<PlumiViewState> plumi;

    platform::View body() const;

    // Identities inside the card, for inspection.
    static constexpr const char* cardId = "toast.card";
    static constexpr const char* titleId = "toast.title";
    static constexpr const char* subtitleId = "toast.subtitle";
    static constexpr const char* closeId = "toast.close";
    static constexpr const char* chevronId = "toast.chevron";
};

}  // namespace plumi
