#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "PlumiCore/Mascot/BreakWords.hpp"
#include "PlumiCore/Mascot/RandomIndex.hpp"

namespace plumi {

// Chooses the title and line of each break screen. Entries are dealt from a
// bag per table, so nothing comes back before the other fitting entries were
// shown, and a refilled bag never starts with the previous pick. Now and then
// a one-off moment line takes the line's place, each kind once per Plumi day.
// The memory lives only as long as the picker: every launch starts afresh.
class BreakWordPicker {
public:
    BreakWordPicker() = default;

    // `random` answers an index below its bound; it is called once per draw,
    // title first, then the line (a moment line draws nothing).
    BreakWords::Words next(const BreakWords::Context& context, const RandomIndex& random);
    BreakWords::Words next(const BreakWords::Context& context);

private:
    std::optional<std::size_t> draw(const std::string& key, std::span<const BreakWords::Entry> entries,
                                    const BreakWords::Context& context, const RandomIndex& random);
    std::optional<std::string_view> moment(const BreakWords::Context& context);

    std::map<std::string, std::vector<std::size_t>> bags_;
    std::map<std::string, std::size_t> last_;
    std::map<std::string, std::string> momentDays_;
};

}  // namespace plumi
