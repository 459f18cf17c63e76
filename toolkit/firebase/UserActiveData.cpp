/*
 * Converts the activity record to JSON text and back. Writing cannot be refused, while reading is
 * strict: FromJson checks size, shape and each member in turn, and the first problem ends the read
 * with nullopt and a message in `error`. ReadInt serves both counters, so they share one range
 * rule.
 */
#include "toolkit/firebase/UserActiveData.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReading.h"

namespace OrbToolKit {
namespace {

// Writes `out` only on success. Floats, strings and null are refused, and so is an integer outside
// the range of int: 2147483648 gives an error instead of being narrowed to a negative number.
bool ReadInt(const nlohmann::json& object, const char* member, int& out, std::string& error) {
    auto it = object.find(member);
    if (it == object.end()) {
        error = std::string("the member ") + member + " is missing";
        return false;
    }
    // The parser keeps non-negative integers unsigned; read as signed, the largest would wrap into range.
    const bool fits = it->is_number_unsigned()
                          ? it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                          : it->is_number_integer() &&
                                it->get<int64_t>() >= std::numeric_limits<int>::min() &&
                                it->get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        error = std::string("the member ") + member + " is not a 32-bit integer: " + engine::JsonExcerpt(*it);
        return false;
    }
    out = it->get<int>();
    return true;
}

}  // namespace

std::string UserActiveData::ToJson() const {
    // ordered_json keeps insertion order; the plain json type sorts its keys and would put
    // LastActiveDateTime first.
    nlohmann::ordered_json json;
    json["UserActiveSession"] = UserActiveSession;
    json["UserActiveDay"] = UserActiveDay;
    json["LastActiveDateTime"] = LastActiveDateTime.ToIso8601();
    return json.dump();
}

std::optional<UserActiveData> UserActiveData::FromJson(const std::string& text, std::string& error) {
    nlohmann::json json;
    // The record is three members long; a megabyte is far beyond anything it may grow into.
    engine::JsonLimits limits;
    // 1u << 20 is 1,048,576 bytes.
    limits.maxBytes = 1u << 20;
    limits.maxDepth = 8;
    limits.maxStringBytes = 4096;
    if (!engine::ParseJson(text, json, error, limits)) return std::nullopt;
    // Valid JSON such as [] or 3 gets this far; without the check it would be reported as a
    // missing member.
    if (!json.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    UserActiveData data;
    if (!ReadInt(json, "UserActiveSession", data.UserActiveSession, error)) return std::nullopt;
    if (!ReadInt(json, "UserActiveDay", data.UserActiveDay, error)) return std::nullopt;
    auto date = json.find("LastActiveDateTime");
    if (date == json.end()) {
        error = "the member LastActiveDateTime is missing";
        return std::nullopt;
    }
    std::optional<engine::DateTime> parsed;
    // The type is tested first because get<std::string>() throws on a non-string. A number or null
    // leaves `parsed` empty and shares the error below with malformed text.
    if (date->is_string()) parsed = engine::DateTime::ParseIso8601(date->get<std::string>());
    if (!parsed) {
        error = "the member LastActiveDateTime is not an ISO 8601 date-time with an offset: " +
                engine::JsonExcerpt(*date);
        return std::nullopt;
    }
    data.LastActiveDateTime = *parsed;
    return data;
}

}  // namespace OrbToolKit
