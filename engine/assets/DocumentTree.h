#pragma once
// Engine-internal: a scene or prefab document after reading and checking, ready to be created any
// number of times. Placed prefabs are already expanded into it (with their overrides applied), and
// every reference has been resolved to a node of the tree, so creating it cannot fail on data.
// The tree holds field values as JSON, so this header (included only by the loader's own files)
// takes the whole JSON library.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::detail {

struct DocumentNode;

// A reference met while checking a field, replayed (in the same order) while creating it.
struct LinkedReference {
    static constexpr int kGameObject = -1;
    static constexpr int kTransform = -2;
    const DocumentNode* node = nullptr;  // null: `external` names an object outside the document
    int component = kGameObject;         // kGameObject, kTransform or an index into node->components
    ObjectId external;
};

struct FieldValue {
    const FieldInfo* field = nullptr;
    nlohmann::json value;
    // Reference paths resolve from here: the root of the document (or prefab instance) the value
    // was written in.
    const DocumentNode* scope = nullptr;
    bool linked = false;
    std::vector<LinkedReference> references;
};

struct ComponentNode {
    const ComponentTypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldValue> fields;
    // Sets the value of `field`, replacing an earlier one (prefab values overridden by a placement).
    void SetField(FieldValue value);
};

struct DocumentNode {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    Vector3 scale = Vector3::one;
    std::optional<nlohmann::json> rectTransform;
    std::vector<ComponentNode> components;
    std::vector<std::unique_ptr<DocumentNode>> children;
    DocumentNode* parent = nullptr;
    // The root of a scene document stands for the scene: its children are the scene's root
    // objects and it is never created itself.
    bool isSceneRoot = false;
};

struct Document {
    std::string file;  // as messages name it ("assets/scenes/Level1.json")
    std::unique_ptr<DocumentNode> root;
};

// "Level/Police (2)/Model": the names from the document's top object down.
std::string NodePath(const DocumentNode& node);
// The start of a message about `node`: "assets/scenes/Level1.json: object 'Level/Police (2)'".
std::string Where(const Document& document, const DocumentNode& node);

// A deep copy under `parent`, whose field scopes and resolved references point into the copy.
std::unique_ptr<DocumentNode> CopyTree(const DocumentNode& source, DocumentNode* parent);

// Calls `visit` for `node` and every node below it, parents first.
template <class Node, class F>
void ForEachNode(Node& node, F&& visit) {
    visit(node);
    for (auto& child : node.children)
        ForEachNode(static_cast<Node&>(*child), visit);
}

}  // namespace engine::detail
