#include "PlumiCore/Settings/Limit.hpp"

namespace plumi {

std::optional<std::int64_t> Limit::remaining(std::int64_t used) const {
    if (!count_) return std::nullopt;
    // Counts come from a hand-editable file: subtract without overflowing.
    std::int64_t left = 0;
    if (__builtin_sub_overflow(*count_, used, &left)) return used < 0 ? INT64_MAX : 0;
    return left > 0 ? left : 0;
}

}  // namespace plumi
