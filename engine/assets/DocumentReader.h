#pragma once
// Engine-internal: reads scene and prefab JSON into checked documents (see docs/assets.md for the
// format). Placed prefabs are expanded with their overrides; every field value is checked and
// every reference resolved before the document is handed out. Null with `error` (naming the file,
// the object path and the field) when anything is wrong.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/DocumentTree.h"

namespace engine::detail {

// {"objects": [...]}
std::unique_ptr<Document> ReadSceneDocument(const nlohmann::json& json, std::string file, std::string& error);
// One object (possibly itself a placed prefab).
std::unique_ptr<Document> ReadPrefabDocument(const nlohmann::json& json, std::string file,
                                             std::string& error);

}  // namespace engine::detail
