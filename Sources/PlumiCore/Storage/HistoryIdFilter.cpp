/*
 * Sets and tests bits in an array of 64-bit words, where an id's two words decide which bits are
 * its own. Adding and asking both walk the same probe sequence, so an added id finds its bits set.
 * The array can be written out as text and rebuilt from it; the rebuilt filter answers rightly
 * only while the mixing and the probe count stay as they were when the text was made.
 */
#include "PlumiCore/Storage/HistoryIdFilter.hpp"

#include <array>

namespace plumi {

namespace {

std::uint64_t mixed(std::uint64_t x) {
    // splitmix64's finaliser: ids written by hand are anything but random.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of the alphabet, worked out at compile time; -1 marks a character outside it, "="
// included.
constexpr std::array<int, 256> alphabetPlaces() {
    std::array<int, 256> places{};
    for (int& p : places) p = -1;
    for (int i = 0; i < 64; ++i) places[static_cast<unsigned char>(alphabet[i])] = i;
    return places;
}

}  // namespace

HistoryIdFilter HistoryIdFilter::sizedFor(std::size_t records) {
    // Doubling keeps the size a power of two, which the mask in `eachBit` needs. For 1000 records,
    // 512 words hold 1638 ids, short of 2000, so it ends at 1024 words.
    std::size_t words = 64;
    while (words * 64 / bitsPerId < 2 * records && words < (std::size_t(1) << 40)) words *= 2;
    return HistoryIdFilter(std::vector<std::uint64_t>(words, 0));
}

template <class Visit>
void HistoryIdFilter::eachBit(const IdWords& id, Visit&& visit) const {
    const std::uint64_t bits = words_.size() * 64;
    const std::uint64_t first = mixed(id.first ^ mixed(id.second));
    // An odd step shares no factor with the power-of-two bit count, so an id's probes fall on
    // different bits.
    const std::uint64_t step = mixed(id.second + 0x9E3779B97F4A7C15ull) | 1;
    for (unsigned i = 0; i < probes; ++i) {
        const std::uint64_t bit = (first + i * step) & (bits - 1);
        if (!visit(bit / 64, std::uint64_t(1) << (bit % 64))) return;
    }
}

void HistoryIdFilter::add(const IdWords& id) {
    eachBit(id, [&](std::size_t word, std::uint64_t mask) {
        words_[word] |= mask;
        return true;
    });
}

bool HistoryIdFilter::mayContain(const IdWords& id) const {
    bool all = true;
    // The assignment is also the answer to `eachBit`: the first clear bit ends the walk.
    eachBit(id, [&](std::size_t word, std::uint64_t mask) { return all = (words_[word] & mask) != 0; });
    return all;
}

std::string HistoryIdFilter::text() const {
    std::string out;
    out.reserve((words_.size() * 8 + 2) / 3 * 4);
    std::uint32_t group = 0;
    int held = 0;
    for (const std::uint64_t word : words_) {
        for (int b = 0; b < 8; ++b) {
            // Lowest byte first, whatever the machine's byte order; `fromText` puts them back the
            // same way.
            group = (group << 8) | static_cast<std::uint8_t>(word >> (8 * b));
            if (++held == 3) {
                for (int s = 18; s >= 0; s -= 6) out.push_back(alphabet[(group >> s) & 63]);
                group = 0;
                held = 0;
            }
        }
    }
    if (held > 0) {
        // 64 words are 512 bytes, which leaves two over: three characters and one "=".
        group <<= 8 * (3 - held);
        for (int s = 18, n = 0; n <= held; s -= 6, ++n) out.push_back(alphabet[(group >> s) & 63]);
        out.append(std::size_t(3 - held), '=');
    }
    return out;
}

std::optional<HistoryIdFilter> HistoryIdFilter::fromText(const std::string& text) {
    static constexpr auto places = alphabetPlaces();
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        std::uint32_t group = 0;
        int pads = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text[at + std::size_t(i)];
            if (c == '=' && at + 4 == text.size() && i >= 2) {
                ++pads;
                group <<= 6;
                continue;
            }
            const int place = places[static_cast<unsigned char>(c)];
            // Once a "=" is seen, only another may follow.
            if (place < 0 || pads > 0) return std::nullopt;
            group = (group << 6) | std::uint32_t(place);
        }
        for (int b = 0; b < 3 - pads; ++b) bytes.push_back(static_cast<std::uint8_t>(group >> (16 - 8 * b)));
    }
    const std::size_t words = bytes.size() / 8;
    // Also turns away empty text, whose zero words would leave `eachBit` no bits to probe.
    if (bytes.size() % 8 != 0 || words < 64 || (words & (words - 1)) != 0) return std::nullopt;
    std::vector<std::uint64_t> out(words, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) out[i / 8] |= std::uint64_t(bytes[i]) << (8 * (i % 8));
    return HistoryIdFilter(std::move(out));
}

}  // namespace plumi
