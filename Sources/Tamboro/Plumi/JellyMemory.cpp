#include "Tamboro/Plumi/JellyMemory.hpp"

#include <algorithm>
#include <iterator>

namespace plumi {

void JellyMemory::note(const Look& look, double t) {
    // Time went back (a fixed clock, a recording restarted): the old samples
    // describe another timeline.
    if (!looks_.empty() && t < looks_.back().t) looks_.clear();
    const std::size_t before = looks_.size();
    looks_.push_back({t, look});
    // Halving once the older samples span more than 2 s keeps the list short
    // while still covering the jelly's memory (under 1.6 s).
    if (before >= 8 && looks_[1].t < t - 2) {
        const auto drop = static_cast<std::ptrdiff_t>(looks_.size() / 2);
        looks_.erase(looks_.begin(), looks_.begin() + drop);
    }
}

JellyMemory::Look JellyMemory::pointer(double t) const {
    if (looks_.empty()) return {};
    // Sample times never go down, so the first sample not before t can be
    // found by halving.
    const auto it = std::partition_point(looks_.begin(), looks_.end(), [t](const Sample& s) { return s.t < t; });
    const auto i = static_cast<std::size_t>(it - looks_.begin());
    if (i == looks_.size()) return looks_.back().look;
    if (i == 0) return looks_.front().look;
    const Sample& a = looks_[i - 1];
    const Sample& b = looks_[i];
    const double f = a.t < b.t ? (t - a.t) / (b.t - a.t) : 1;
    return {a.look.x + (b.look.x - a.look.x) * f, a.look.y + (b.look.y - a.look.y) * f,
            a.look.lean + (b.look.lean - a.look.lean) * f};
}

void JellyMemory::keep(const Doing& doing) {
    if (doing_ && *doing_ == doing) return;
    doing_ = doing;
    tops_.clear();
}

namespace {

template <typename Tops>
auto firstNotBefore(Tops& tops, std::int64_t k) {
    return std::partition_point(tops.begin(), tops.end(), [k](const auto& entry) { return entry.first < k; });
}

}  // namespace

void JellyMemory::forget(std::int64_t before) { tops_.erase(tops_.begin(), firstNotBefore(tops_, before)); }

std::optional<PlumiJelly::Vector> JellyMemory::top(std::int64_t k) const {
    const auto it = firstNotBefore(tops_, k);
    if (it == tops_.end() || it->first != k) return std::nullopt;
    return it->second;
}

void JellyMemory::storeTop(std::int64_t k, PlumiJelly::Vector top) {
    const auto it = firstNotBefore(tops_, k);
    if (it != tops_.end() && it->first == k) it->second = top;
    else tops_.insert(it, {k, top});
}

}  // namespace plumi
