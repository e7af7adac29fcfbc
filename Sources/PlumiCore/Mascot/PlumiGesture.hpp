#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "PlumiCore/Mascot/EnumCases.hpp"

namespace plumi {

// A short paw or body movement the drawing plays once. Raw values are the
// case names.
enum class PlumiGesture : std::uint8_t {
    still,
    wave,
    hop,
    bow,
    sway,
    peek,
    stretch,
    tidy,
    boop,
    giggle,
    dizzy,
    okay,
    tap,
    spin,
    flop,
    nod,
};

template <>
struct EnumCases<PlumiGesture> {
    static constexpr std::array all{
        PlumiGesture::still, PlumiGesture::wave,   PlumiGesture::hop,     PlumiGesture::bow,
        PlumiGesture::sway,  PlumiGesture::peek,   PlumiGesture::stretch, PlumiGesture::tidy,
        PlumiGesture::boop,  PlumiGesture::giggle, PlumiGesture::dizzy,   PlumiGesture::okay,
        PlumiGesture::tap,   PlumiGesture::spin,   PlumiGesture::flop,    PlumiGesture::nod,
    };
};

std::string_view rawValue(PlumiGesture gesture);
// Seconds one playing lasts.
double duration(PlumiGesture gesture);
// Where in its progress (0 ... 1) the gesture is at its fullest.
double peak(PlumiGesture gesture);
// Whether it can only be drawn once the paws are revealed.
bool needsPaws(PlumiGesture gesture);

// The playful reactions the collage, share cards and promo videos pick from;
// the second list is for a Plumi whose paws are not revealed yet.
const std::vector<PlumiGesture>& sillyGestures();
const std::vector<PlumiGesture>& sillyGesturesWithoutPaws();

}  // namespace plumi
