#include "Tamboro/UI/Design/VisualEffect.hpp"

#include "Platform/View/Leaves.hpp"
#include "Tamboro/UI/Design/Role.hpp"

namespace plumi {

platform::View visualEffect(VisualMaterial, VisualBlending) { return platform::Fill(Role::page()); }

}  // namespace plumi
