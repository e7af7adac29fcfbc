#pragma once

#include <optional>
#include <vector>

#include "Platform/View/View.hpp"

namespace plumi::platform {

// Between two views a stack puts `spacing`; when it is absent, 8 between two
// ordinary views and nothing next to a spacer.
struct VStackSpec {
    HAlign alignment = HAlign::center;
    std::optional<double> spacing;
};

struct HStackSpec {
    VAlign alignment = VAlign::center;
    std::optional<double> spacing;
};

// Children one under the other. Along the stack the proposal is shared out,
// least flexible child first (higher layout priority before lower).
class VStack : public View {
public:
    VStack(VStackSpec details, std::vector<View> children);
    explicit VStack(std::vector<View> children) : VStack(VStackSpec{}, std::move(children)) {}
};

class HStack : public View {
public:
    HStack(HStackSpec details, std::vector<View> children);
    explicit HStack(std::vector<View> children) : HStack(HStackSpec{}, std::move(children)) {}
};

// Children layered back to front, each offered the whole proposal.
class ZStack : public View {
public:
    ZStack(Alignment alignment, std::vector<View> children);
    explicit ZStack(std::vector<View> children) : ZStack(Alignment::center(), std::move(children)) {}
};

// Flexible space along the axis of the enclosing stack, never shorter than
// `minLength`.
class Spacer : public View {
public:
    explicit Spacer(double minLength = 8);
};

}  // namespace plumi::platform
