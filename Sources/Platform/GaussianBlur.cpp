#include "Platform/GaussianBlur.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace plumi::platform {
namespace {

std::vector<float> kernelFor(double sigma) {
    const int reach = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> k(static_cast<std::size_t>(2 * reach + 1));
    double sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const double w = std::exp(-(i * i) / (2 * sigma * sigma));
        k[static_cast<std::size_t>(i + reach)] = static_cast<float>(w);
        sum += w;
    }
    for (float& w : k) w = static_cast<float>(w / sum);
    return k;
}

// One pass along lines of `count` values spaced `step` apart; `lines` lines
// start `lineStep` apart.
void pass(const std::vector<float>& in, std::vector<float>& out, int count, std::ptrdiff_t step, int lines,
          std::ptrdiff_t lineStep, const std::vector<float>& kernel) {
    const int reach = static_cast<int>(kernel.size() / 2);
    for (int line = 0; line < lines; ++line) {
        const std::ptrdiff_t base = line * lineStep;
        for (int i = 0; i < count; ++i) {
            const int lo = std::max(0, i - reach);
            const int hi = std::min(count - 1, i + reach);
            float sum = 0;
            for (int j = lo; j <= hi; ++j) sum += in[static_cast<std::size_t>(base + j * step)] * kernel[static_cast<std::size_t>(j - i + reach)];
            out[static_cast<std::size_t>(base + i * step)] = sum;
        }
    }
}

}  // namespace

void gaussianBlur(std::vector<float>& plane, int width, int height, double sigma) {
    if (!(sigma >= 0.1) || !std::isfinite(sigma) || width <= 0 || height <= 0) return;
    if (plane.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return;
    // Past a few thousand pixels the result is flat anyway; the cap keeps the
    // kernel small.
    const std::vector<float> kernel = kernelFor(std::min(sigma, 2048.0));
    std::vector<float> temp(plane.size());
    pass(plane, temp, width, 1, height, width, kernel);
    pass(temp, plane, height, width, width, 1, kernel);
}

}  // namespace plumi::platform
