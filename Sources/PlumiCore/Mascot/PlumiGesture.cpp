/*
 * Keeps the text, timing and paw requirement of each gesture in one table and offers two fixed
 * lists of playful ones. The lookups all read the table through `info`.
 */
#include "PlumiCore/Mascot/PlumiGesture.hpp"

namespace plumi {

namespace {

struct GestureInfo {
    std::string_view raw;
    double duration;
    // A fraction of the duration, not seconds: `wave` peaks at 0.48 of 1.8 s, about 0.86 s in.
    double peak;
    bool needsPaws;
};

constexpr std::array<GestureInfo, 16> infos{{
    {"still", 1.0, 0.5, false},
    {"wave", 1.8, 0.48, true},
    {"hop", 1.5, 0.45, true},
    {"bow", 2.2, 0.48, true},
    {"sway", 2.8, 0.3, true},
    {"peek", 2.6, 0.58, true},
    {"stretch", 2.5, 0.5, true},
    {"tidy", 2.3, 0.5, true},
    {"boop", 0.9, 0.25, false},
    {"giggle", 1.2, 0.4, false},
    {"dizzy", 2.0, 0.5, false},
    {"okay", 1.4, 0.35, false},
    {"tap", 0.9, 0.25, false},
    {"spin", 1.4, 0.5, false},
    {"flop", 1.9, 0.4, false},
    {"nod", 1.3, 0.18, false},
}};

// Indexes by enum value without a check, so rows must follow the declaration order.
const GestureInfo& info(PlumiGesture gesture) { return infos[static_cast<std::size_t>(gesture)]; }

}  // namespace

std::string_view rawValue(PlumiGesture gesture) { return info(gesture).raw; }
double duration(PlumiGesture gesture) { return info(gesture).duration; }
double peak(PlumiGesture gesture) { return info(gesture).peak; }
bool needsPaws(PlumiGesture gesture) { return info(gesture).needsPaws; }

// Mixes gestures with and without `needsPaws`, so it suits only a Plumi whose paws show.
const std::vector<PlumiGesture>& sillyGestures() {
    static const std::vector<PlumiGesture> silly{
        PlumiGesture::spin, PlumiGesture::flop, PlumiGesture::giggle,  PlumiGesture::dizzy,
        PlumiGesture::hop,  PlumiGesture::sway, PlumiGesture::stretch, PlumiGesture::peek,
        PlumiGesture::bow,  PlumiGesture::okay, PlumiGesture::wave,    PlumiGesture::tidy,
    };
    return silly;
}

// Each entry here must have `needsPaws` false in the table; `boop` appears in this list only.
const std::vector<PlumiGesture>& sillyGesturesWithoutPaws() {
    static const std::vector<PlumiGesture> silly{
        PlumiGesture::spin, PlumiGesture::flop, PlumiGesture::giggle, PlumiGesture::dizzy, PlumiGesture::boop,
    };
    return silly;
}

}  // namespace plumi
