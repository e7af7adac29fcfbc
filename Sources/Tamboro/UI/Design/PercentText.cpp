/*
 * Words a fraction as a percentage: 0.125 becomes 12.5, rounds to 13 and reads "13 percent".
 */
#include "Tamboro/UI/Design/PercentText.hpp"

#include <cmath>

#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

std::string percentText(double value) {
    long long whole = 0;
    if (std::isinf(value)) {
        whole = value > 0 ? 100 : 0;
    } else {
        // A value that is not a number comes this way too and takes the fallback 0.
        whole = clampedInt64(std::round(value * 100), 0);
    }
    return std::to_string(whole) + " percent";
}

}  // namespace plumi
