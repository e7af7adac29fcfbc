#pragma once

// The one JSON form of every data file: objects with sorted keys (nlohmann's
// default object is an ordered map), compact output, dates as ISO 8601 text
// with whole seconds, UUIDs as upper-case text, whole-number doubles written
// without a fraction.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "PlumiCore/Foundation/JsonValue.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"

namespace plumi::json {

// Thrown by the readers below when a value is missing or of the wrong form;
// a type's decoder catches it and treats the whole value as unreadable.
struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown by writers for a value JSON cannot hold (NaN, infinity); the
// storage then drops that write, keeping the old file.
struct EncodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Compact text with sorted keys. Never throws: invalid UTF-8 is replaced.
std::string dump(const Json& value);
// Parses text; nothing when it is not JSON.
std::optional<Json> parse(const std::string& text);

// Writers.
Json number(double value);  // 5.0 -> 5, 2.5 -> 2.5; NaN and infinities throw EncodeError
Json date(Time t);
Json uuid(const Uuid& id);

// Readers for a key of an object. `require*` throw DecodeError when the key is
// missing, null or of the wrong type; `optional*` give nothing when the key is
// missing or null and throw when the value is of the wrong type.
const Json& requireKey(const Json& object, const char* key);
double requireDouble(const Json& object, const char* key);
std::int64_t requireInt(const Json& object, const char* key);
bool requireBool(const Json& object, const char* key);
std::string requireString(const Json& object, const char* key);
Time requireDate(const Json& object, const char* key);
Uuid requireUuid(const Json& object, const char* key);

std::optional<double> optionalDouble(const Json& object, const char* key);
std::optional<std::int64_t> optionalInt(const Json& object, const char* key);
std::optional<bool> optionalBool(const Json& object, const char* key);
std::optional<std::string> optionalString(const Json& object, const char* key);
std::optional<Time> optionalDate(const Json& object, const char* key);

// Value readers (for array elements and the like).
double asDouble(const Json& value);
std::int64_t asInt(const Json& value);  // a whole number that fits; 3.0 reads, 3.5 does not
bool asBool(const Json& value);
std::string asString(const Json& value);
Time asDate(const Json& value);

}  // namespace plumi::json
