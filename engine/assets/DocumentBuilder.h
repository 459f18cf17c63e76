#pragma once
// Engine-internal: creates the objects of a checked document. Call inside a ConstructionBatch, so
// that Awake and OnEnable run once every object exists and every field is set.

#include <string>
#include <vector>

#include "engine/assets/DocumentTree.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::detail {

// Creates `top` and everything below it under `parent` (null: as scene roots). A scene root node
// is not created itself: its children become roots. `created` receives the top-level objects.
// On failure nothing created stays: the objects are destroyed at once and `error` says why.
bool BuildDocument(const Document& document, const DocumentNode& top, Transform* parent,
                   std::vector<GameObject*>& created, std::string& error);

}  // namespace engine::detail
