/*
 * Wraps views for the notes: a button whose sticker style is resolved against the environment, a
 * look override and an optional hover report. Each function returns a new view and keeps no state
 * of its own.
 */
#include "Tamboro/UI/Notes/NoteViewKit.hpp"

#include "Platform/SystemLook/SystemLook.hpp"
#include "Platform/View/Controls.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"

namespace plumi {

using platform::View;

View minimumScale(const View& view, double factor) { return view.minimumScaleFactor(factor); }

View noteButton(std::string id, ButtonLabel label, std::function<void()> action, StickerButtonStyle style,
                std::string help, std::string spoken) {
    View content = stickerLabel(label, style.metrics().icon);
    platform::ControlActions actions;
    actions.onTap = std::move(action);
    actions.help = std::move(help);
    actions.accessibility.label = std::move(spoken);
    actions.cursor = platform::CursorStyle::arrow;
    // The label is built once, but the style's body needs the control's state and the environment,
    // so it is made inside the reader.
    return platform::Control(std::move(id), std::move(actions), [style, content](const platform::ControlState& state) {
        return View(platform::EnvironmentReader(
            [style, content, state](const platform::Environment& env) { return style.body(content, state, env); }));
    });
}

View withNoteLook(const View& view, Appearance appearance) {
    // The desktop's look is read when this is called, not when the environment is transformed, so
    // content must call it on each build to pick up a change. `system` keeps the scheme read here.
    platform::SystemLookValues look = platform::SystemLook::current();
    if (appearance == Appearance::light) look.scheme = platform::SchemePreference::light;
    if (appearance == Appearance::dark) look.scheme = platform::SchemePreference::dark;
    return view.transformEnvironment(
        [look](const platform::Environment& env) { return platform::withSystemLook(env, look); });
}

View pointerHover(const View& card, const std::string& id, std::function<void(bool)> onHover) {
    if (!onHover) return card;
    return card.onHover(id, std::move(onHover));
}

}  // namespace plumi
