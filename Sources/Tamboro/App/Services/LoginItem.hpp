#pragma once

#include "Tamboro/System/Login/LoginItem.hpp"

namespace plumi::app {

using LoginItem = plumi::LoginItem;

}  // namespace plumi::app
