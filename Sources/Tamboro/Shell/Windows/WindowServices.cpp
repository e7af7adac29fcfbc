/*
 * Derives the pages' environment from the model's appearance setting, or the system appearance
 * without a model.
 */
#include "Tamboro/Shell/Windows/WindowServices.hpp"

#include "Tamboro/UI/Design/AppearanceEnvironment.hpp"

namespace plumi {

platform::Environment WindowServices::environment() const {
    return appearanceEnvironment(model ? model->settings().appearance : Appearance::system);
}

}  // namespace plumi
