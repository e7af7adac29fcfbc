#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "Platform/Canvas.hpp"
#include "Platform/Color.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

// A 2.2-second burst of confetti computed in closed form from the elapsed
// time, so any frame can be drawn on its own and recordings repeat exactly.
struct ConfettiBurst {
    struct Piece {
        double angle = 0;  // radians; 0 points right, positive turns downward
        double speed = 0;  // points per second at launch
        double spin = 0;   // radians per second
        double turn = 0;   // radians at launch
        double delay = 0;  // seconds after the start
        int kind = 0;      // 0 dot, 1 bar, 2 star, 3 squiggle
        platform::Color color;
        double size = 0;
    };

    // Where a piece is drawn in one frame.
    struct Placement {
        double x = 0;
        double y = 0;
        double opacity = 1;
        double rotation = 0;
    };

    Time start;
    bool big = false;  // 36 pieces from the middle instead of 20 from near the bottom

    static constexpr double duration = 2.2;

    // The fixed tables, built once.
    static std::span<const platform::Color> confetti();
    static std::span<const Piece> pieces();
    static std::span<const Piece> small();

    // The generator behind the tables: a 64-bit LCG; each draw is the top 31
    // bits of the new state over 2^31.
    struct Generator {
        std::uint64_t state = 0x9E3779B97F4A7C15ull;
        double next();
    };

    // A piece `t` seconds into a burst on a canvas of `size`; nothing when it
    // is not drawn in that frame.
    static std::optional<Placement> place(const Piece& piece, double t, platform::Size size, bool big);
    // The global fade of the whole burst at `t`.
    static double fade(double t);
    // One piece's shape around the origin in the ink.
    static void draw(platform::Canvas& canvas, const Piece& piece, platform::Color ink);
    // Everything at `t` seconds.
    void drawFrame(platform::Canvas& canvas, platform::Size size, double t, platform::Color ink) const;

    // A view that redraws on every frame; hidden from accessibility.
    platform::View view() const;
    // The same on a canvas of `size`, which says where each frame's pieces
    // lie: redrawing what moves then takes in those, not the canvas and
    // the quarter of it a canvas may spill past its bounds.
    platform::View view(platform::Size size) const;
    // Where the pieces drawn `t` seconds in lie on a canvas of `size`
    // (an empty rectangle when none is).
    platform::Rect covered(platform::Size size, double t) const;
};

}  // namespace plumi
