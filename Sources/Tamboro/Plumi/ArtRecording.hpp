#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Tamboro/Plumi/ArtSurface.hpp"

namespace plumi::SoftPlumi {

// The operations of a drawing, kept to be played onto another surface just
// as they came: a frame whose shapes were worked out once (to learn where it
// paints) is painted later without working them out again.
class ArtRecording final : public ArtSurface {
public:
    void fill(const platform::Transform& t, const platform::Path& path, const platform::Color& color) override;
    void stroke(const platform::Transform& t, const platform::Path& path, const platform::Color& color,
                const platform::StrokeStyle& style) override;
    void strokeAround(const platform::Transform& t, const platform::Path& path, const platform::Color& color,
                      const platform::StrokeStyle& style) override;
    void beginClip(const platform::Transform& t, const platform::Path& path) override;
    void endClip() override;
    void beginStep(PaintStep step) override;
    void beginLayer(const platform::Transform& space, double scale) override;
    void endLayer() override;

    // Forgets what was recorded; the room stays for the next drawing.
    void clear() { count_ = 0; }
    std::size_t count() const { return count_; }
    // Makes on `onto` the very calls recorded, in their order.
    void replay(ArtSurface& onto) const;

private:
    struct Op {
        enum class Kind : std::uint8_t {
            fill,
            stroke,
            strokeAround,
            beginClip,
            endClip,
            beginStep,
            beginLayer,
            endLayer
        };
        Kind kind = Kind::fill;
        PaintStep step = PaintStep::groundShadow;
        platform::Transform transform;
        platform::Path path;
        platform::Color color;
        platform::StrokeStyle style;
        double scale = 1;
    };
    Op& next(Op::Kind kind);
    // A stroke of either kind.
    void next(Op::Kind kind, const platform::Transform& t, const platform::Path& path, const platform::Color& color,
              const platform::StrokeStyle& style);

    std::vector<Op> ops_;
    std::size_t count_ = 0;
};

}  // namespace plumi::SoftPlumi
