#pragma once

#include <string>

namespace plumi::platform {

// Hands an address (a web page, a mail address) to the desktop's default
// app for it, as GTK does, with no shell in between. False, with the
// reason in `error` when given, when nothing could open it.
bool openUri(const std::string& uri, std::string* error = nullptr);

}  // namespace plumi::platform
