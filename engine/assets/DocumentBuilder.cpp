/*
 * Turns a checked document tree into live objects in three passes that share a map from node to
 * built object: create the objects and components, read the field values, then switch off inactive
 * objects. Fields wait for the second pass because a reference may point to a node that is created
 * later. References are not parsed again; CreateContext replays those recorded by the checking
 * pass. A failure in the first two passes destroys the top-level objects before the batch ends.
 */
#include "engine/assets/DocumentBuilder.h"

#include <unordered_map>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/UiTransformHooks.h"
#include "engine/core/Lifecycle.h"

namespace engine::detail {

namespace {

struct BuiltObject {
    GameObject* object = nullptr;
    std::vector<Component*> components;  // in the order of the node's components
};

using BuiltMap = std::unordered_map<const DocumentNode*, BuiltObject>;

// Replays the references the checking pass resolved, now to the created objects.
class CreateContext : public LoadContext {
public:
    CreateContext(const BuiltMap& built, const FieldValue& value) : built_(built), value_(value) {}

    // Ignores the JSON and takes the next recorded reference, so a field's read must ask for
    // references in the same order as its check did. With two recorded, a third call fails the
    // first test.
    bool ResolveReference(const nlohmann::json&, const ReferenceTarget& target, Object*& out,
                          std::string& error) override {
        if (next_ >= value_.references.size()) {
            error = "the value holds more references than when it was checked";
            return false;
        }
        const LinkedReference& reference = value_.references[next_++];
        if (!reference.node) {
            // Outside the document: kept as it was, or null if it has gone since.
            out = ResolveObject(reference.external);
            // The linking pass does not test the type of an object outside the document, so it
            // happens here, and a misfit becomes null rather than an error.
            if (out && !target.isInstance(*out)) out = nullptr;
            return true;
        }
        auto it = built_.find(reference.node);
        if (it == built_.end()) {
            error = "the referenced object '" + NodePath(*reference.node) + "' was not created";
            return false;
        }
        const BuiltObject& built = it->second;
        if (reference.component == LinkedReference::kGameObject) {
            out = built.object;
        } else if (reference.component == LinkedReference::kTransform) {
            out = built.object->transform();
        } else {
            // Component numbers count within the node's component list; CreateObjects fills
            // built.components in that same order, one for one.
            out = built.components[static_cast<size_t>(reference.component)];
        }
        if (!target.isInstance(*out)) {
            error = "'" + NodePath(*reference.node) + "' has no " + target.typeName;
            return false;
        }
        return true;
    }

private:
    const BuiltMap& built_;
    const FieldValue& value_;
    size_t next_ = 0;
};

class Builder {
public:
    explicit Builder(const Document& document) : document_(document) {}

    // Creates `node` (returned in `made` as soon as it exists) and everything below it.
    bool CreateObjects(const DocumentNode& node, Transform* parent, GameObject*& made, std::string& error) {
        GameObject* object = nullptr;
        if (node.rectTransform) {
            const UiTransformHooks& hooks = GetUiTransformHooks();
            object = hooks.create ? hooks.create(node.name, parent) : nullptr;
            if (!object) {
                error = Where(document_, node) + ": the UI layer could not create the object";
                return false;
            }
        } else {
            object = GameObject::Create(node.name, parent);
        }
        // Set before anything below can fail, so that the caller can destroy a half-built object.
        made = object;
        order_.push_back(&node);
        BuiltObject& built = built_[&node];
        built.object = object;
        object->SetTag(node.tag);
        object->SetLayer(node.layer);
        Transform* transform = object->transform();
        transform->SetLocalPosition(node.position);
        transform->SetLocalRotation(node.rotation);
        transform->SetLocalScale(node.scale);
        // Read after the plain position, rotation and scale, so what the rectTransform sets has
        // the last word.
        if (node.rectTransform) {
            std::string why;
            if (!GetUiTransformHooks().read(transform, *node.rectTransform, why)) {
                error = Where(document_, node) + ": rectTransform: " + why;
                return false;
            }
        }
        for (const ComponentNode& component : node.components) {
            Component* added =
                object->AddComponentInstance(component.type->create(), component.type->callbacks);
            built.components.push_back(added);
            if (!component.enabled) added->SetEnabled(false);
        }
        for (const auto& child : node.children) {
            // A child needs no handle of its own on failure: it hangs under this object and goes
            // when the top-level object is destroyed.
            GameObject* ignored = nullptr;
            if (!CreateObjects(*child, transform, ignored, error)) return false;
        }
        return true;
    }

    // Walks order_ rather than the map, so fields are set parents first, then in component order
    // and in the order the values are stored. CreateObjects must have finished for every top-level
    // node before this runs.
    bool SetFields(std::string& error) {
        for (const DocumentNode* node : order_) {
            const BuiltObject& built = built_.at(node);
            for (size_t i = 0; i < node->components.size(); ++i) {
                const ComponentNode& component = node->components[i];
                for (const FieldValue& value : component.fields) {
                    // One context per value: its position in the recorded references starts at 0
                    // and must not carry over to the next field.
                    CreateContext context(built_, value);
                    std::string why;
                    if (!value.field->read(*built.components[i], value.value, context, why)) {
                        error = Where(document_, *node) + ", component '" + component.type->name +
                                "', field '" + value.field->name + "': " + why;
                        return false;
                    }
                }
            }
        }
        return true;
    }

    // Last, so that children are created under active parents and only then switched off.
    void SetActiveFlags() {
        for (const DocumentNode* node : order_)
            if (!node->active) built_.at(node).object->SetActive(false);
    }

private:
    const Document& document_;
    BuiltMap built_;
    std::vector<const DocumentNode*> order_;  // creation order, parents first
};

}  // namespace

bool BuildDocument(const Document& document, const DocumentNode& top, Transform* parent,
                   std::vector<GameObject*>& created, std::string& error) {
    Builder builder(document);
    ConstructionBatch batch;
    std::vector<GameObject*> tops;
    auto createTop = [&](const DocumentNode& node, Transform* under) {
        GameObject* made = nullptr;
        const bool ok = builder.CreateObjects(node, under, made, error);
        // Recorded even when `ok` is false, since the object may exist although something below it
        // failed.
        if (made) tops.push_back(made);
        return ok;
    };
    bool ok = true;
    // For a scene root `parent` is not used, and the loop stops at the first child that fails.
    if (top.isSceneRoot) {
        for (size_t i = 0; ok && i < top.children.size(); ++i)
            ok = createTop(*top.children[i], nullptr);
    } else {
        ok = createTop(top, parent);
    }
    if (ok) ok = builder.SetFields(error);
    if (!ok) {
        // Still inside the batch: nothing has been awoken, so nothing of the document was seen.
        for (GameObject* object : tops)
            Object::DestroyImmediate(object);
        return false;
    }
    builder.SetActiveFlags();
    created = std::move(tops);
    return true;
}

}  // namespace engine::detail
