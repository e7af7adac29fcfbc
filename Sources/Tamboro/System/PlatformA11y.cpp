/*
 * Holds the announcer as its sole owner and looks up the motion preference anew on each call.
 */
#include "Tamboro/System/PlatformA11y.hpp"

#include "Platform/SystemLook/SystemLook.hpp"

namespace plumi {

PlatformA11y::PlatformA11y(std::unique_ptr<platform::Announcer> announcer) : announcer_(std::move(announcer)) {}

bool PlatformA11y::reduceMotion() const { return platform::SystemLook::current().reduceMotion; }

}  // namespace plumi
