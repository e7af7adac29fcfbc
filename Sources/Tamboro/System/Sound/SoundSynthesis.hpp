#pragma once

// The app has no sound files: every cue is synthesised here as a mono 16-bit
// PCM WAV image at 44,100 samples per second. Chimes are sine notes with a
// second harmonic and an exponential decay; the playful pokes are frequency
// glides with an optional vibrato.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Tamboro/App/Services/SoundPlayer.hpp"

namespace plumi {

// The case name ("breakStart"), also the cache key.
const char* caseName(Cue cue);

namespace SoundSynthesis {

inline constexpr double sampleRate = 44'100;

struct Note {
    double freq, start, length, gain;
};
struct Blip {
    double start, length, from, to, gain, wobble;
};

std::vector<Note> notes(Cue cue);
// Nothing for the five note cues.
std::optional<std::vector<Blip>> blips(Cue cue);

std::vector<double> renderNotes(const std::vector<Note>& notes);
std::vector<double> renderBlips(const std::vector<Blip>& blips);
// The 44-byte RIFF/WAVE header and the samples at the 0.7 master level,
// clipped to full scale and truncated towards zero.
std::vector<std::uint8_t> encode(const std::vector<double>& samples, double rate);

std::vector<std::uint8_t> wav(Cue cue);

}  // namespace SoundSynthesis
}  // namespace plumi
