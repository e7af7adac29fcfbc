#pragma once

#include <optional>
#include <string>

namespace plumi {

// How a note reads aloud: the title alone, or the title, a space (after a
// title that ends in ".", "!", "?" or "…") or ". " (otherwise, also for an
// empty title), then the subtitle with every " · " read as ", ".
std::string noteAnnouncement(const std::string& title, const std::optional<std::string>& subtitle);

}  // namespace plumi
