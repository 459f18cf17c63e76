/*
 * Turns a parsed JSON document into a PhysicsSettings object, checking the type of each key it
 * knows before reading it. The first mismatch ends the work with a null result and a message in
 * `error`, so a caller never gets half-read settings. Keys it does not know are passed over.
 */
#include "engine/physics/PhysicsSettings.h"

#include <nlohmann/json.hpp>

namespace engine {

std::shared_ptr<PhysicsSettings> PhysicsSettings::FromJson(const nlohmann::json& json, const AssetContext&,
                                                           std::string& error) {
    if (!json.is_object()) {
        error = "the document must be an object";
        return nullptr;
    }
    auto settings = std::make_shared<PhysicsSettings>();
    // An absent key leaves the default from the struct's declaration in place.
    if (auto it = json.find("gravity"); it != json.end()) {
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number()) {
            error = "\"gravity\" must be an array of three numbers";
            return nullptr;
        }
        settings->gravity = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    }
    if (auto it = json.find("queriesHitTriggers"); it != json.end()) {
        if (!it->is_boolean()) {
            error = "\"queriesHitTriggers\" must be true or false";
            return nullptr;
        }
        settings->queriesHitTriggers = it->get<bool>();
    }
    if (auto it = json.find("ignoreLayerCollisions"); it != json.end()) {
        if (!it->is_array()) {
            error = "\"ignoreLayerCollisions\" must be an array of [layer, layer] pairs";
            return nullptr;
        }
        // Layers must be given by name; a pair of numbers is refused. The index in the message
        // counts from 0, and the names are stored unresolved.
        for (size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& pair = (*it)[i];
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                error = "\"ignoreLayerCollisions\"[" + std::to_string(i) + "] must be a pair of layer names";
                return nullptr;
            }
            settings->ignoreLayerCollisions.emplace_back(pair[0].get<std::string>(),
                                                         pair[1].get<std::string>());
        }
    }
    return settings;
}

}  // namespace engine
