#pragma once

// Everything a view author needs.
#include "Platform/View/Animation.hpp"
#include "Platform/View/Containers.hpp"
#include "Platform/View/Controls.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Popover.hpp"
#include "Platform/View/ScrollView.hpp"
#include "Platform/View/Stacks.hpp"
#include "Platform/View/Transition.hpp"
#include "Platform/View/TextField.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewLayout.hpp"
#include "Platform/View/ViewResources.hpp"
#include "Platform/View/ViewStateStore.hpp"
