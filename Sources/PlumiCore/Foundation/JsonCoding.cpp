/*
 * Turns values into JSON and reads them back with strict type checks. The as* readers check one
 * value and throw DecodeError on a mismatch. The require* readers first find the key through
 * requireKey, the optional* ones through present, and both then hand the value to the same as*
 * reader, so a type is judged alike either way.
 */
#include "PlumiCore/Foundation/JsonCoding.hpp"

#include <cmath>

namespace plumi::json {

std::string dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::optional<Json> parse(const std::string& text) {
    // With exceptions turned off, malformed text comes back as a discarded value, which must be
    // tested before use.
    Json out = Json::parse(text, nullptr, false);
    if (out.is_discarded()) return std::nullopt;
    return out;
}

Json number(double value) {
    if (!std::isfinite(value)) throw EncodeError("not a finite number");
    // Below 2^53 a whole double converts to an integer without loss, so 5.0 is stored as 5. Larger
    // ones such as 1e300 stay doubles, as the cast could overflow.
    if (value == std::floor(value) && std::fabs(value) < 9007199254740992.0) {
        if (value == 0) return 0;  // also -0.0
        return static_cast<std::int64_t>(value);
    }
    return value;
}

Json date(Time t) { return formatISO8601(t); }
Json uuid(const Uuid& id) { return id.text(); }

// The result refers into `object`, so it is valid only while that object lives unchanged.
const Json& requireKey(const Json& object, const char* key) {
    if (!object.is_object()) throw DecodeError("not an object");
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) throw DecodeError(std::string("missing key ") + key);
    return *it;
}

double asDouble(const Json& v) {
    if (!v.is_number()) throw DecodeError("not a number");
    return v.get<double>();
}

std::int64_t asInt(const Json& v) {
    // Integers are read directly, not by way of double, which would round large ones.
    if (v.is_number_integer()) {
        // An unsigned value above INT64_MAX would turn negative in the signed read below.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            throw DecodeError("integer out of range");
        return v.get<std::int64_t>();
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        auto i = checkedInt64(d);
        // Converting back and comparing rejects fractions: 3.0 returns as 3.0, while 3.5 cannot
        // match any integer.
        if (!i || static_cast<double>(*i) != d) throw DecodeError("not a whole number");
        return *i;
    }
    throw DecodeError("not an integer");
}

bool asBool(const Json& v) {
    if (!v.is_boolean()) throw DecodeError("not a truth value");
    return v.get<bool>();
}

std::string asString(const Json& v) {
    if (!v.is_string()) throw DecodeError("not a string");
    return v.get<std::string>();
}

Time asDate(const Json& v) {
    auto t = parseISO8601(asString(v));
    if (!t) throw DecodeError("not a date");
    return *t;
}

double requireDouble(const Json& o, const char* key) { return asDouble(requireKey(o, key)); }
std::int64_t requireInt(const Json& o, const char* key) { return asInt(requireKey(o, key)); }
bool requireBool(const Json& o, const char* key) { return asBool(requireKey(o, key)); }
std::string requireString(const Json& o, const char* key) { return asString(requireKey(o, key)); }
Time requireDate(const Json& o, const char* key) { return asDate(requireKey(o, key)); }
Uuid requireUuid(const Json& o, const char* key) {
    auto id = Uuid::parse(requireString(o, key));
    if (!id) throw DecodeError("not a UUID");
    return *id;
}

namespace {
// Gives a pointer into `o`, or null when the key is missing or holds null. A value that is not an
// object still throws, so the optional readers do not take it for an absent key.
const Json* present(const Json& o, const char* key) {
    if (!o.is_object()) throw DecodeError("not an object");
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return nullptr;
    return &*it;
}
}  // namespace

std::optional<double> optionalDouble(const Json& o, const char* key) {
    if (auto v = present(o, key)) return asDouble(*v);
    return std::nullopt;
}
std::optional<std::int64_t> optionalInt(const Json& o, const char* key) {
    if (auto v = present(o, key)) return asInt(*v);
    return std::nullopt;
}
std::optional<bool> optionalBool(const Json& o, const char* key) {
    if (auto v = present(o, key)) return asBool(*v);
    return std::nullopt;
}
std::optional<std::string> optionalString(const Json& o, const char* key) {
    if (auto v = present(o, key)) return asString(*v);
    return std::nullopt;
}
std::optional<Time> optionalDate(const Json& o, const char* key) {
    if (auto v = present(o, key)) return asDate(*v);
    return std::nullopt;
}

}  // namespace plumi::json
