#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plumi {

// The ids of a history's records as a Bloom filter: whether a newly read id
// may repeat one among them. It never misses an id that was added; an id
// that was not may still match, rarely, and then the whole history is read.
// A few bytes per record, so years of ids fit beside the day summary.
class HistoryIdFilter {
public:
    using IdWords = std::pair<std::uint64_t, std::uint64_t>;

    // Room for `records` and as many again, and for a few hundred at least.
    static HistoryIdFilter sizedFor(std::size_t records);

    void add(const IdWords& id);
    bool mayContain(const IdWords& id) const;
    // How many ids it holds before a match by chance grows likely.
    std::size_t capacity() const { return words_.size() * 64 / bitsPerId; }

    // The bits as base64 text, and back: nothing for text of another form or
    // a size that is not a power of two.
    std::string text() const;
    static std::optional<HistoryIdFilter> fromText(const std::string& text);

private:
    static constexpr std::size_t bitsPerId = 20;
    static constexpr unsigned probes = 16;

    explicit HistoryIdFilter(std::vector<std::uint64_t> words) : words_(std::move(words)) {}
    template <class Visit>
    void eachBit(const IdWords& id, Visit&& visit) const;

    std::vector<std::uint64_t> words_;  // a power of two of them
};

}  // namespace plumi
