#pragma once
// How scenes and prefabs create UI objects without the assets layer knowing the UI layer. An
// object written with "rectTransform" is created by `create` (GameObject::CreateUI) and its
// "rectTransform" JSON is handed to `read`. The UI layer registers the hooks from a static
// initialiser:
//
//     static const bool registered = engine::SetUiTransformHooks({
//         .create = [](std::string name, engine::Transform* parent) { return GameObject::CreateUI(name,
//         parent); }, .read = ..., .write = ...});
//
// Without hooks, a document with "rectTransform" is rejected with a message saying so.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GameObject;
class Transform;

struct UiTransformHooks {
    // Creates a UI object (its transform a RectTransform) under `parent` (null: a scene root).
    std::function<GameObject*(std::string name, Transform* parent)> create;
    // Applies the "rectTransform" JSON to `transform`. Called with null first, to check the value
    // before anything is created: return false with `error` set when it is malformed.
    std::function<bool(Transform* transform, const nlohmann::json& value, std::string& error)> read;
    // The "rectTransform" JSON of a transform, or nullopt when it is not a RectTransform
    // (instantiating a live object copies it through this).
    std::function<std::optional<nlohmann::json>(const Transform& transform)> write;
};

// Returns true so that it can initialise a namespace-scope constant.
bool SetUiTransformHooks(UiTransformHooks hooks);
// The registered hooks (empty functions when none are).
const UiTransformHooks& GetUiTransformHooks();

}  // namespace engine
