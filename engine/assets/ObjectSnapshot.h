#pragma once
// Engine-internal: the document of a live object, for copying it (Instantiate(GameObject*)).
// Every registered component is written through its field writers; references to objects inside
// the copied hierarchy become paths (so the copy's references point into the copy), references to
// anything else become entries of `externals` (so they keep pointing where they did).

#include <memory>
#include <vector>

#include "engine/assets/DocumentTree.h"

namespace engine {
class GameObject;
}

namespace engine::detail {

std::unique_ptr<Document> SnapshotObject(const GameObject& original, std::vector<ObjectId>& externals);

}  // namespace engine::detail
