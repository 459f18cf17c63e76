/*
 * Copies the node tree of a document and words the object paths used in messages. CopyTree works
 * in two passes that share a map from old node to new: first the structure, then the pointers held
 * inside the field values.
 */
#include "engine/assets/DocumentTree.h"

#include <functional>

namespace engine::detail {

// Fields are matched by the address of their FieldInfo, and a replaced value keeps its place in
// the list.
void ComponentNode::SetField(FieldValue value) {
    for (FieldValue& existing : fields) {
        if (existing.field == value.field) {
            existing = std::move(value);
            return;
        }
    }
    fields.push_back(std::move(value));
}

std::string NodePath(const DocumentNode& node) {
    std::string path;
    // Climbs to the top, putting each parent's name in front. The scene root is left out, so its
    // own path is empty.
    for (const DocumentNode* n = &node; n && !n->isSceneRoot; n = n->parent)
        path = path.empty() ? n->name : n->name + "/" + path;
    return path;
}

std::string Where(const Document& document, const DocumentNode& node) {
    return document.file + ": object '" + NodePath(node) + "'";
}

namespace {
std::unique_ptr<DocumentNode> CopyStructure(
    const DocumentNode& source, DocumentNode* parent,
    std::unordered_map<const DocumentNode*, const DocumentNode*>& map) {
    auto copy = std::make_unique<DocumentNode>();
    copy->name = source.name;
    copy->tag = source.tag;
    copy->layer = source.layer;
    copy->active = source.active;
    copy->position = source.position;
    copy->rotation = source.rotation;
    copy->scale = source.scale;
    copy->rectTransform = source.rectTransform;
    // The scopes and references copied here still point into the source tree until CopyTree remaps
    // them.
    copy->components = source.components;
    copy->parent = parent;
    copy->isSceneRoot = source.isSceneRoot;
    map[&source] = copy.get();
    for (const auto& child : source.children)
        copy->children.push_back(CopyStructure(*child, copy.get(), map));
    return copy;
}
}  // namespace

std::unique_ptr<DocumentNode> CopyTree(const DocumentNode& source, DocumentNode* parent) {
    std::unordered_map<const DocumentNode*, const DocumentNode*> map;
    std::unique_ptr<DocumentNode> copy = CopyStructure(source, parent, map);
    // Needs the complete map, since a reference may point at a node copied later. A node outside
    // the source tree is not in the map and stays as it is.
    auto remap = [&map](const DocumentNode* node) {
        auto it = map.find(node);
        return it == map.end() ? node : it->second;
    };
    ForEachNode(*copy, [&](DocumentNode& node) {
        for (ComponentNode& component : node.components) {
            for (FieldValue& value : component.fields) {
                value.scope = remap(value.scope);
                for (LinkedReference& reference : value.references)
                    if (reference.node) reference.node = remap(reference.node);
            }
        }
    });
    return copy;
}

}  // namespace engine::detail
