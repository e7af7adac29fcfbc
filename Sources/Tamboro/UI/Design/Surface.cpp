/*
 * Maps the design enums to concrete colours and point sizes, and sizes back to enum cases. Sizes
 * are written down once, in the rawValue overloads, and the reverse lookups search through those
 * same functions, so the two directions cannot disagree on a number.
 */
#include "Tamboro/UI/Design/Surface.hpp"

#include "Tamboro/UI/Design/Role.hpp"

namespace plumi {
namespace {

// Compares exactly, which works because the raw values are small whole numbers that a double holds
// without rounding. For Radius, 12 gives control while 12.5 gives nothing, and NaN equals no case.
template <class E, std::size_t N>
std::optional<E> fromRaw(const std::array<E, N>& cases, double value) {
    for (E e : cases) {
        if (rawValue(e) == value) return e;
    }
    return std::nullopt;
}

}  // namespace

SurfaceKind kind(Surface surface) {
    switch (surface) {
        case Surface::card:
        case Surface::raised:
        case Surface::paper: return SurfaceKind::neutral;
        case Surface::selected: return SurfaceKind::selected;
        // A surface added to the enum counts as pop unless it is listed above.
        default: return SurfaceKind::pop;
    }
}

bool isPop(Surface surface) { return kind(surface) == SurfaceKind::pop; }

platform::ViewColor fill(Surface surface) {
    switch (surface) {
        case Surface::card: return Role::card();
        case Surface::raised: return Role::raised();
        case Surface::paper: return Role::page();
        case Surface::go: return Role::go();
        case Surface::time: return Role::time();
        case Surface::plumi: return Role::plumi();
        case Surface::plumiTile: {
            // Mixed on the first call and kept for later ones.
            static const platform::ViewColor tile = Role::plumi().mixed(platform::Color::white(), 0.3);
            return tile;
        }
        case Surface::plumiTileWarm: {
            static const platform::ViewColor warmTile = Role::time().mixed(platform::Color::white(), 0.3);
            return warmTile;
        }
        case Surface::personality: return Role::personality();
        case Surface::live: return Role::live();
        case Surface::selected: return Role::selected();
    }
    // Reached only by a value outside the enum. Without a default label, compilers can warn when a
    // new surface has no colour here.
    return Role::card();
}

double rawValue(Radius radius) {
    switch (radius) {
        case Radius::small: return 8;
        case Radius::control: return 12;
        case Radius::card: return 16;
        case Radius::large: return 22;
    }
    return 0;
}

double rawValue(Lift lift) {
    switch (lift) {
        case Lift::flat: return 0;
        case Lift::raised: return 3;
        case Lift::float_: return 4;
        case Lift::hover: return 5;
        case Lift::hero: return 8;
    }
    // The same number as flat, so an unknown lift casts no offset.
    return 0;
}

double rawValue(IconSize size) {
    switch (size) {
        case IconSize::small: return 11;
        case IconSize::regular: return 13;
        case IconSize::large: return 15;
        case IconSize::huge: return 17;
    }
    return 0;
}

// These arrays must name every case of their enum: one left out would still have a raw value but
// could not be found from it.
std::optional<Radius> radiusFromRawValue(double value) {
    return fromRaw(std::array{Radius::small, Radius::control, Radius::card, Radius::large}, value);
}
std::optional<Lift> liftFromRawValue(double value) {
    return fromRaw(std::array{Lift::flat, Lift::raised, Lift::float_, Lift::hover, Lift::hero}, value);
}
std::optional<IconSize> iconSizeFromRawValue(double value) {
    return fromRaw(std::array{IconSize::small, IconSize::regular, IconSize::large, IconSize::huge}, value);
}

}  // namespace plumi
