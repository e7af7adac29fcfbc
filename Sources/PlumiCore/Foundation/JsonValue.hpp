#pragma once

// The JSON value type, declared only: a header that names it in a signature
// needs no more, and the whole JSON library is costly to compile in every
// file that includes a model type. Coding files include JsonCoding.hpp.

#include <nlohmann/json_fwd.hpp>

namespace plumi::json {

using Json = nlohmann::json;

}  // namespace plumi::json
