#pragma once
// JsonHelper: a JSON array of T written and read inside a wrapper object, {"LevelData": [...]},
// the form our saved lists have always used (the plain record serializer cannot take a bare
// array). T is any type nlohmann::json converts to and from (numbers, strings, records with
// to_json/from_json).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

template <class T>
class JsonHelper {
public:
    struct Wrapper {
        std::vector<T> LevelData;
    };

    // The wrapped array, or nullopt with `error` saying what is wrong (not JSON, no "LevelData"
    // array, an element of another type).
    static std::optional<std::vector<T>> FromJson(std::string_view json, std::string& error) {
        try {
            nlohmann::json document = nlohmann::json::parse(json);
            if (!document.is_object() || !document.contains("LevelData") ||
                !document["LevelData"].is_array()) {
                error = "expected an object with a \"LevelData\" array";
                return std::nullopt;
            }
            Wrapper wrapper{document["LevelData"].template get<std::vector<T>>()};
            return wrapper.LevelData;
        } catch (const nlohmann::json::exception& e) {
            error = e.what();
            return std::nullopt;
        }
    }

    static std::string ToJson(const std::vector<T>& array) {
        Wrapper wrapper{array};
        nlohmann::json document = nlohmann::json::object();
        document["LevelData"] = wrapper.LevelData;
        return document.dump();
    }
};

}  // namespace game
