// The modifiers that change how the text inside a view is set.

#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/View.hpp"

namespace plumi::platform {
namespace {

// Copies the settings found in the environment, lets `change` alter the copy and passes on a new
// environment. Values set by views further out survive, because each modifier touches a single
// field.
template <class Change>
View withTextSettings(const View& view, Change change) {
    // `change` is captured by value since the function may run after this call has returned.
    return view.transformEnvironment([change](const Environment& env) {
        TextSettings s = env[textSettingsKey];
        change(s);
        return env.with(textSettingsKey, std::move(s));
    });
}

}  // namespace

// Passing no value lifts a limit set further out, instead of leaving it in force.
View View::lineLimit(std::optional<int> lines) const {
    return withTextSettings(*this, [lines](TextSettings& s) { s.lineLimit = lines; });
}
View View::minimumScaleFactor(double factor) const {
    return withTextSettings(*this, [factor](TextSettings& s) { s.minimumScaleFactor = factor; });
}
View View::multilineTextAlignment(TextAlignment alignment) const {
    return withTextSettings(*this, [alignment](TextSettings& s) { s.alignment = alignment; });
}
View View::textCase(TextCase textCase) const {
    return withTextSettings(*this, [textCase](TextSettings& s) { s.textCase = textCase; });
}
View View::lineSpacing(double points) const {
    return withTextSettings(*this, [points](TextSettings& s) { s.lineSpacing = points; });
}

}  // namespace plumi::platform
