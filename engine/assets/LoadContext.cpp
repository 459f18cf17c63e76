/*
 * Default contexts for field codecs: loading refuses object references but passes prefab names on
 * to Resources, and saving turns an object into its path of names from the scene root.
 */
#include "engine/assets/LoadContext.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

bool LoadContext::ResolveReference(const nlohmann::json&, const ReferenceTarget&, Object*& out,
                                   std::string& error) {
    out = nullptr;
    error = "references to objects can only be used in scenes and prefabs";
    return false;
}

Prefab LoadContext::LoadPrefab(std::string_view name, std::string& error) {
    return Resources::TryLoadPrefab(name, error);
}

void SaveContext::WriteReference(const Object* target, nlohmann::json& out) {
    // Set first, so that both early returns leave null JSON.
    out = nullptr;
    if (!target) return;
    const auto* object = dynamic_cast<const GameObject*>(target);
    const auto* component = dynamic_cast<const Component*>(target);
    if (component) object = component->gameObject();
    if (!object) return;
    std::string path;
    // Walks upwards and prepends each name: "Model", "Police/Model", "Level/Police/Model".
    for (const Transform* t = object->transform(); t; t = t->parent())
        path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
    // The double braces make an object with one key; a single pair would make a two-element list.
    nlohmann::json reference{{"ref", path}};
    // A transform is written like its object, without a component name.
    if (component && component != object->transform()) {
        if (const ComponentTypeInfo* type = ComponentRegistry::Find(std::type_index(typeid(*component))))
            reference["component"] = type->name;
    }
    out = std::move(reference);
}

}  // namespace engine
