/*
 * Turns the engine's phase, the countdown and any hold into the icon mood and the texts of the
 * menu-bar item. Nothing is stored, so equal inputs give equal results. The phase is tested first,
 * and the countdown matters only when no phase has settled the answer.
 */
#include "Tamboro/UI/MenuBar/StatusItemRules.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Tamboro/App/Format.hpp"

namespace plumi::StatusItemRules {

MenuBarIcon::Mood mood(const Phase& phase, double secondsUntilBreak, double breakTarget) {
    using Mood = MenuBarIcon::Mood;
    if (std::holds_alternative<phase::OnBreak>(phase)) return Mood::onBreak();
    if (!std::holds_alternative<phase::Working>(phase)) return Mood::paused();
    if (secondsUntilBreak <= 0) return Mood::due();
    // The negated test also catches NaN. A zero, negative or endless target gives no usable
    // fraction, so the icon stays at its first step.
    if (!(breakTarget > 0) || !std::isfinite(breakTarget)) return Mood::awake(0);
    const double x = 1 - secondsUntilBreak / breakTarget;
    // More time left than the target makes x negative; that and NaN both mean step 0.
    if (!(x >= 0)) return Mood::awake(0);
    // Truncated toward zero; at most 5.
    const double steps = std::trunc(std::min(x, 1.0) * 6);
    return Mood::awake(std::min(5, static_cast<int>(steps)));
}

std::string timerTitle(const TitleInputs& in) {
    if (const auto* onBreak = std::get_if<phase::OnBreak>(&in.phase))
        return Format::clock(std::max(0.0, onBreak->activeBreak.endsAt() - in.now));
    // Only a manual pause is named; a pause for another reason leaves the text empty.
    if (const auto* paused = std::get_if<phase::Paused>(&in.phase))
        return std::holds_alternative<pause::Manual>(paused->reason) ? "Paused" : "";
    if (std::holds_alternative<phase::Stopped>(in.phase)) return "Off";
    // A hold is named only once the countdown has run out. Before that, and for holds not handled
    // here, the time is shown.
    if (in.secondsUntilBreak <= 0 && in.hold) {
        if (const auto* smart = std::get_if<hold::Smart>(&*in.hold)) {
            switch (smart->activity.kind) {
                case SmartActivity::Kind::meeting: return "Call";
                case SmartActivity::Kind::screenSharing: return "Sharing";
                case SmartActivity::Kind::video: return "Video";
                case SmartActivity::Kind::game: return "Game";
                case SmartActivity::Kind::focusApp: return "Focus";
            }
        }
        if (std::holds_alternative<hold::Typing>(*in.hold)) {
            std::string verb = in.typingHoldVerb;
            // The cast matters because std::toupper is undefined for negative char values. Only
            // the first byte changes: "typing" becomes "Typing".
            if (!verb.empty()) verb[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(verb[0])));
            return verb;
        }
    }
    return Format::menuBar(in.secondsUntilBreak);
}

std::string title(const TitleInputs& in) {
    if (in.showTimer) return timerTitle(in);
    if (std::holds_alternative<phase::Stopped>(in.phase)) return "Off";
    if (const auto* paused = std::get_if<phase::Paused>(&in.phase);
        paused && std::holds_alternative<pause::Manual>(paused->reason))
        return "Paused";
    return "";
}

std::string toolTip(const std::string& statusLine) { return "Tamboro \u2014 " + statusLine; }

std::string accessibleLabel(const std::string& statusLine) { return "Tamboro, " + statusLine; }

}  // namespace plumi::StatusItemRules
