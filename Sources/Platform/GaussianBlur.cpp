#include "Platform/GaussianBlur.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "PlumiCore/Foundation/Time.hpp"

namespace plumi::platform {
namespace {

// Past a few thousand pixels the result is flat anyway; the cap keeps the
// kernel small.
constexpr double widestSigma = 2048;

// Whole pixels of a value the callers keep within a few thousand.
int wholePixels(double v) { return static_cast<int>(std::clamp<std::int64_t>(clampedInt64(v), -65536, 65536)); }

std::vector<float> kernelFor(double sigma) {
    const int reach = wholePixels(std::ceil(3 * sigma));
    std::vector<float> k(static_cast<std::size_t>(2 * reach + 1));
    double sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const double w = std::exp(-(i * i) / (2 * sigma * sigma));
        // NOLINTNEXTLINE(bugprone-misplaced-widening-cast): i + reach is within 0..2 reach
        k[static_cast<std::size_t>(i + reach)] = static_cast<float>(w);
        sum += w;
    }
    for (float& w : k) w = static_cast<float>(w / sum);
    return k;
}

std::size_t at(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// Both passes run along contiguous memory in their innermost loop.
void horizontal(const std::vector<float>& in, std::vector<float>& out, int width, int height,
                const std::vector<float>& kernel) {
    const int reach = static_cast<int>(kernel.size() / 2);
    std::vector<float> padded(static_cast<std::size_t>(width + 2 * reach), 0.0f);
    for (int y = 0; y < height; ++y) {
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(at(0, y, width)), width, padded.begin() + reach);
        float* row = out.data() + at(0, y, width);
        std::fill_n(row, width, 0.0f);
        for (std::size_t j = 0; j < kernel.size(); ++j) {
            const float k = kernel[j];
            const float* src = padded.data() + j;
            for (int x = 0; x < width; ++x) row[x] += k * src[x];
        }
    }
}

void vertical(const std::vector<float>& in, std::vector<float>& out, int width, int height,
              const std::vector<float>& kernel) {
    const int reach = static_cast<int>(kernel.size() / 2);
    for (int y = 0; y < height; ++y) {
        float* row = out.data() + at(0, y, width);
        std::fill_n(row, width, 0.0f);
        const int lo = std::max(0, y - reach);
        const int hi = std::min(height - 1, y + reach);
        for (int s = lo; s <= hi; ++s) {
            // NOLINTNEXTLINE(bugprone-misplaced-widening-cast): s - y is within -reach..reach
            const float k = kernel[static_cast<std::size_t>(s - y + reach)];
            const float* src = in.data() + at(0, s, width);
            for (int x = 0; x < width; ++x) row[x] += k * src[x];
        }
    }
}

}  // namespace

void gaussianBlur(std::vector<float>& plane, int width, int height, double sigma) {
    if (!(sigma >= 0.1) || !std::isfinite(sigma) || width <= 0 || height <= 0) return;
    if (plane.size() < at(0, height, width)) return;
    const std::vector<float> kernel = kernelFor(std::min(sigma, widestSigma));
    std::vector<float> temp(plane.size());
    horizontal(plane, temp, width, height, kernel);
    vertical(temp, plane, width, height, kernel);
}

void softBlur(std::vector<float>& plane, int width, int height, double sigma) {
    if (!(sigma >= 0.1) || !std::isfinite(sigma) || width <= 0 || height <= 0) return;
    if (plane.size() < at(0, height, width)) return;
    sigma = std::min(sigma, widestSigma);

    // The box holding values, grown by the blur's reach.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        const float* row = plane.data() + at(0, y, width);
        for (int x = 0; x < width; ++x) {
            if (row[x] != 0.0f) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) return;
    const int reach = wholePixels(std::ceil(3 * sigma)) + 1;
    x0 = std::max(0, x0 - reach);
    y0 = std::max(0, y0 - reach);
    x1 = std::min(width - 1, x1 + reach);
    y1 = std::min(height - 1, y1 + reach);
    const int w = x1 - x0 + 1;
    const int h = y1 - y0 + 1;

    // Shrink by f: each small pixel is the mean of an f × f block. The small
    // plane has a border of one zero pixel all round, so growing it back
    // needs no bounds checks.
    const int f = std::max(1, wholePixels(std::floor(sigma / 3)));
    const int sw = (w + f - 1) / f;
    const int sh = (h + f - 1) / f;
    const int pw = sw + 2;
    std::vector<float> small(at(0, sh + 2, pw), 0.0f);
    std::vector<int> column(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) column[static_cast<std::size_t>(x)] = x / f + 1;
    const float share = 1.0f / static_cast<float>(f * f);
    for (int y = 0; y < h; ++y) {
        const float* row = plane.data() + at(x0, y0 + y, width);
        float* dst = small.data() + at(0, y / f + 1, pw);
        for (int x = 0; x < w; ++x) dst[column[static_cast<std::size_t>(x)]] += row[x] * share;
    }
    // Averaging over blocks and the bilinear growth add a variance of f²/4
    // (in full pixels); the blur makes up the rest.
    const double rest = f == 1 ? sigma : std::sqrt(std::max(sigma * sigma - f * f / 4.0, 0.25)) / f;
    gaussianBlur(small, pw, sh + 2, rest);

    // Grow back, sampling the small plane bilinearly at each pixel centre.
    std::vector<int> left(static_cast<std::size_t>(w));
    std::vector<float> weight(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        const double u = (x + 0.5) / f - 0.5 + 1;
        const int ux = wholePixels(std::floor(u));
        left[static_cast<std::size_t>(x)] = ux;
        weight[static_cast<std::size_t>(x)] = static_cast<float>(u - ux);
    }
    for (int y = 0; y < h; ++y) {
        const double v = (y + 0.5) / f - 0.5 + 1;
        const int vy = wholePixels(std::floor(v));
        const float fy = static_cast<float>(v - vy);
        const float* upper = small.data() + at(0, vy, pw);
        const float* lower = small.data() + at(0, vy + 1, pw);
        float* row = plane.data() + at(x0, y0 + y, width);
        for (int x = 0; x < w; ++x) {
            const int ux = left[static_cast<std::size_t>(x)];
            const float fx = weight[static_cast<std::size_t>(x)];
            const float top = upper[ux] + (upper[ux + 1] - upper[ux]) * fx;
            const float bottom = lower[ux] + (lower[ux + 1] - lower[ux]) * fx;
            row[x] = top + (bottom - top) * fy;
        }
    }
}

}  // namespace plumi::platform
