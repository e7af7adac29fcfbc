/*
 * Synthesises each cue as a complete WAV image in memory. A cue is described either as notes of
 * fixed pitch or as blips that glide between two pitches; wav picks the description, a render
 * function sums it into a buffer of doubles, and encode turns that into 16-bit mono PCM behind a
 * 44-byte header. The functions share no changing state, so a cue gives the same bytes each time.
 */
#include "Tamboro/System/Sound/SoundSynthesis.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

// CuePlayer uses these names as cache keys, so two cues must not share one.
const char* caseName(Cue cue) {
    switch (cue) {
        case Cue::breakStart: return "breakStart";
        case Cue::breakEnd: return "breakEnd";
        case Cue::headsUp: return "headsUp";
        case Cue::reminder: return "reminder";
        case Cue::gentleNo: return "gentleNo";
        case Cue::boop: return "boop";
        case Cue::hello: return "hello";
        case Cue::giggle: return "giggle";
        case Cue::dizzy: return "dizzy";
        case Cue::boing: return "boing";
        case Cue::pop: return "pop";
    }
    return "";
}

namespace SoundSynthesis {

namespace {

constexpr double pi = std::numbers::pi;

// The integer part of seconds x rate, as a sample count (never negative).
std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::max<std::int64_t>(0, clampedInt64(seconds * sampleRate)));
}

// Least significant byte first, as WAV requires: 0x01020304 is written 04 03 02 01.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Stops before the terminating zero, so a four-letter tag takes exactly four bytes.
void putText(std::vector<std::uint8_t>& out, const char* text) {
    for (; *text; ++text) out.push_back(static_cast<std::uint8_t>(*text));
}

}  // namespace

std::vector<Note> notes(Cue cue) {
    switch (cue) {
        case Cue::breakStart: return {{659.25, 0, 0.9, 0.5}, {523.25, 0.22, 1.2, 0.5}};
        case Cue::breakEnd: return {{523.25, 0, 0.7, 0.45}, {659.25, 0.14, 0.7, 0.45}, {783.99, 0.28, 1.1, 0.5}};
        case Cue::headsUp: return {{783.99, 0, 0.35, 0.35}, {783.99, 0.18, 0.5, 0.3}};
        case Cue::reminder: return {{880, 0, 0.5, 0.25}};
        case Cue::gentleNo: return {{329.63, 0, 0.9, 0.5}, {293.66, 0.25, 1.0, 0.4}};
        default: return {};
    }
}

// nullopt means the cue is not made of blips, which sends wav to notes instead.
std::optional<std::vector<Blip>> blips(Cue cue) {
    switch (cue) {
        case Cue::boop: return std::vector<Blip>{{0, 0.16, 620, 300, 0.55, 0}};
        case Cue::hello: return std::vector<Blip>{{0, 0.12, 520, 700, 0.4, 0}, {0.13, 0.16, 700, 940, 0.4, 0}};
        case Cue::giggle: {
            std::vector<Blip> list;
            // Four chirps alternate between a higher and a lower glide. They start 0.075 s apart
            // and last 0.07 s, so 5 ms of silence separates them and the last ends at 0.295 s.
            for (int i = 0; i < 4; ++i) {
                const bool even = i % 2 == 0;
                list.push_back({i * 0.075, 0.07, even ? 980.0 : 1120.0, even ? 860.0 : 990.0, 0.3, 0});
            }
            return list;
        }
        case Cue::dizzy: return std::vector<Blip>{{0, 0.7, 900, 320, 0.35, 0.06}};
        case Cue::boing: return std::vector<Blip>{{0, 0.45, 220, 660, 0.45, 0.08}};
        case Cue::pop: return std::vector<Blip>{{0, 0.09, 1300, 760, 0.45, 0}, {0.07, 0.25, 1568, 1568, 0.22, 0}};
        default: return std::nullopt;
    }
}

std::vector<double> renderNotes(const std::vector<Note>& list) {
    // An empty list gives a stretch of silence, so the image still holds samples.
    if (list.empty()) return std::vector<double>(22'050, 0.0);
    double end = 0;
    // The latest end counts, not the last note's: breakStart ends at max(0.9, 0.22 + 1.2) = 1.42
    // s.
    for (const auto& n : list) end = std::max(end, n.start + n.length);
    std::vector<double> buffer(samplesFor(end), 0.0);
    for (const auto& n : list) {
        const std::size_t s0 = samplesFor(n.start);
        const std::size_t count = samplesFor(n.length);
        // Start, length and end are rounded separately, so the second test keeps writes inside the
        // buffer. Overlapping notes add up.
        for (std::size_t i = 0; i < count && s0 + i < buffer.size(); ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            // A 12 ms linear attack, a decay of 4.2 per second, the octave at 0.18.
            buffer[s0 + i] += n.gain * std::exp(-4.2 * t) * std::min(t / 0.012, 1.0) *
                              (std::sin(2 * pi * n.freq * t) + 0.18 * std::sin(4 * pi * n.freq * t));
        }
    }
    return buffer;
}

std::vector<double> renderBlips(const std::vector<Blip>& list) {
    if (list.empty()) return std::vector<double>(11'025, 0.0);
    double end = 0;
    for (const auto& b : list) end = std::max(end, b.start + b.length);
    std::vector<double> buffer(samplesFor(end + 0.05), 0.0);  // a 50 ms tail
    for (const auto& b : list) {
        const std::size_t s0 = samplesFor(b.start);
        const std::size_t count = samplesFor(b.length);
        // The phase is accumulated step by step because the pitch keeps changing; multiplying the
        // current pitch by the elapsed time would bend the glide.
        double x = 0;
        for (std::size_t i = 0; i < count && s0 + i < buffer.size(); ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            // Runs from 1 down towards 0. It stays above 0 because i is below count, which the
            // fractional power further down needs.
            const double p = 1 - t / b.length;
            // Glides fast at first, then settles: halfway p is 0.5, so three quarters of the way
            // is done, and boop, going from 620 to 300, is already at 380.
            const double f = b.from + (b.to - b.from) * (1 - p * p);
            // The phase advances before the sample; an 11 Hz vibrato of depth `wobble`.
            x = x + (b.wobble * std::sin(22 * pi * t) + 1) * f * 2 * pi / sampleRate;
            buffer[s0 + i] += b.gain * (std::sin(x) + 0.12 * std::sin(2 * x)) * std::min(t / 0.006, 1.0) *
                              std::pow(p, 1.6);
        }
    }
    return buffer;
}

std::vector<std::uint8_t> encode(const std::vector<double>& samples, double rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto wholeRate = static_cast<std::uint32_t>(std::clamp<std::int64_t>(clampedInt64(rate), 0, UINT32_MAX));
    // Two bytes per sample on one channel, hence twice the rate.
    const auto byteRate = static_cast<std::uint32_t>(std::clamp<std::int64_t>(clampedInt64(rate * 2), 0, UINT32_MAX));
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putText(out, "RIFF");
    // The size field counts what follows it: the 44-byte header less its first 8 bytes, plus the
    // samples.
    put32(out, 36 + dataBytes);
    putText(out, "WAVEfmt ");
    put32(out, 16);
    // Format 1 is plain PCM; the next 1 is the channel count.
    put16(out, 1);
    put16(out, 1);
    put32(out, wholeRate);
    put32(out, byteRate);
    // Bytes per sample frame, followed by bits per sample.
    put16(out, 2);
    put16(out, 16);
    putText(out, "data");
    put32(out, dataBytes);
    for (double s : samples) {
        // The factor leaves room for overlapping sounds: a sample of 1.0 becomes 22936, and
        // clipping starts only above about 1.43.
        double v = std::clamp(s * 0.7, -1.0, 1.0);
        // Clamping lets NaN through, and converting NaN to an integer is undefined, so it becomes
        // silence.
        if (std::isnan(v)) v = 0;
        const auto value = static_cast<std::int16_t>(v * 32767);  // truncates towards zero
        put16(out, static_cast<std::uint16_t>(value));
    }
    return out;
}

std::vector<std::uint8_t> wav(Cue cue) {
    // Blips must be tried first: notes returns an empty list for those cues, which would render as
    // silence.
    if (auto list = blips(cue)) return encode(renderBlips(*list), sampleRate);
    return encode(renderNotes(notes(cue)), sampleRate);
}

}  // namespace SoundSynthesis
}  // namespace plumi
