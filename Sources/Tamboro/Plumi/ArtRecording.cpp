/*
 * Turns each drawing call into one entry of a flat list and later makes the same calls on another
 * surface. The drawing methods take a slot from next(), which sets its kind, and then write only
 * the fields that kind uses; replay() switches on the kind and reads back just those fields. Only
 * the first count_ entries belong to the current drawing, since clear() resets the count and
 * leaves the older entries in place.
 */
#include "Tamboro/Plumi/ArtRecording.hpp"

namespace plumi::SoftPlumi {

using platform::Color;
using platform::Path;
using platform::StrokeStyle;
using platform::Transform;

ArtRecording::Op& ArtRecording::next(Op::Kind kind) {
    // Slots are assigned over, not made anew: their paths keep their room.
    if (count_ == ops_.size()) ops_.emplace_back();
    // A reused slot still carries fields of an earlier drawing, so the caller must set each one
    // that replay() reads for this kind. The reference holds only until the next call, as growing
    // ops_ may move the entries.
    Op& op = ops_[count_++];
    op.kind = kind;
    return op;
}

void ArtRecording::next(Op::Kind kind, const Transform& t, const Path& path, const Color& color,
                        const StrokeStyle& style) {
    Op& op = next(kind);
    op.transform = t;
    op.path = path;
    op.color = color;
    op.style = style;
}

void ArtRecording::fill(const Transform& t, const Path& path, const Color& color) {
    Op& op = next(Op::Kind::fill);
    op.transform = t;
    op.path = path;
    op.color = color;
}

void ArtRecording::stroke(const Transform& t, const Path& path, const Color& color, const StrokeStyle& style) {
    next(Op::Kind::stroke, t, path, color, style);
}

void ArtRecording::strokeAround(const Transform& t, const Path& path, const Color& color, const StrokeStyle& style) {
    next(Op::Kind::strokeAround, t, path, color, style);
}

void ArtRecording::beginClip(const Transform& t, const Path& path) {
    Op& op = next(Op::Kind::beginClip);
    op.transform = t;
    op.path = path;
}

void ArtRecording::endClip() { next(Op::Kind::endClip); }

void ArtRecording::beginStep(PaintStep step) { next(Op::Kind::beginStep).step = step; }

void ArtRecording::beginLayer(const Transform& space, double scale) {
    Op& op = next(Op::Kind::beginLayer);
    op.transform = space;
    op.scale = scale;
}

void ArtRecording::endLayer() { next(Op::Kind::endLayer); }

void ArtRecording::replay(ArtSurface& onto) const {
    // The bound is count_, not ops_.size(): after 50 operations, a clear() and 30 more, entries 30
    // to 49 are leftovers.
    for (std::size_t i = 0; i < count_; ++i) {
        const Op& op = ops_[i];
        switch (op.kind) {
            case Op::Kind::fill: onto.fill(op.transform, op.path, op.color); break;
            case Op::Kind::stroke: onto.stroke(op.transform, op.path, op.color, op.style); break;
            case Op::Kind::strokeAround: onto.strokeAround(op.transform, op.path, op.color, op.style); break;
            case Op::Kind::beginClip: onto.beginClip(op.transform, op.path); break;
            case Op::Kind::endClip: onto.endClip(); break;
            case Op::Kind::beginStep: onto.beginStep(op.step); break;
            case Op::Kind::beginLayer: onto.beginLayer(op.transform, op.scale); break;
            case Op::Kind::endLayer: onto.endLayer(); break;
        }
    }
}

}  // namespace plumi::SoftPlumi
