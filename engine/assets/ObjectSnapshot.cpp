/*
 * Turns a live object hierarchy into a Document. Snapshotter::Node walks the transforms depth
 * first and calls the writer of each registered field, passing a SnapshotSaveContext that decides
 * how a reference to another object is written. One context serves the whole walk, so the numbers
 * in {"object": n} index the caller's externals vector, and the document has to be read together
 * with that vector.
 */
#include "engine/assets/ObjectSnapshot.h"

#include <set>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/UiTransformHooks.h"

namespace engine::detail {

namespace {

// The component types a copy is made of: registered and creatable.
const ComponentTypeInfo* CopyableType(const Component& component) {
    const ComponentTypeInfo* type = ComponentRegistry::Find(std::type_index(typeid(component)));
    // create stays empty for a type that is abstract or has no default constructor, so such a type
    // is not copyable even though it is registered.
    return type && type->create ? type : nullptr;
}

class SnapshotSaveContext : public SaveContext {
public:
    SnapshotSaveContext(const GameObject& root, std::vector<ObjectId>& externals)
        : root_(root), externals_(externals) {}

    void WriteReference(const Object* target, nlohmann::json& out) override { out = Reference(target); }

private:
    nlohmann::json Reference(const Object* target) {
        if (!target) return nullptr;
        const auto* object = dynamic_cast<const GameObject*>(target);
        const auto* component = dynamic_cast<const Component*>(target);
        // A component is inside or outside according to the object that owns it.
        if (component) object = component->gameObject();
        if (!object || !Inside(*object)) return External(*target);
        nlohmann::json reference{{"ref", PathFromRoot(*object)}};
        // A reference to the transform is written like one to its object, with no component key.
        if (!component || component == object->transform()) return reference;
        const ComponentTypeInfo* type = CopyableType(*component);
        if (!type) return External(*target);  // the copy leaves this component out
        // The index counts only components that Node also copies, so it fits the component list of
        // the copy. With a transform and two colliders of one type, the first collider gets 0 and
        // the second gets 1; 0 is left out because ReferenceSpec starts at 0.
        int index = 0;
        for (const auto& other : object->components()) {
            if (other.get() == component) break;
            if (other.get() != object->transform() && CopyableType(*other) && type->isInstance(*other))
                ++index;
        }
        reference["component"] = type->name;
        if (index > 0) reference["index"] = index;
        return reference;
    }

    bool Inside(const GameObject& object) const {
        return &object == &root_ || object.transform()->IsChildOf(root_.transform());
    }
    // Child indices ("#0/#2") are exact whatever the names are.
    std::string PathFromRoot(const GameObject& object) const {
        if (&object == &root_) return "/";
        std::string path;
        // Climbs from the object to the root and puts each sibling index in front. For the third
        // child of the root's second child, path is "#2" and then "#1/#2". The loop has no test
        // for null, so the object must have passed Inside first.
        for (const Transform* t = object.transform(); t != root_.transform(); t = t->parent())
            path = "#" + std::to_string(t->GetSiblingIndex()) + (path.empty() ? "" : "/" + path);
        return path;
    }
    nlohmann::json External(const Object& target) {
        // Adds an entry for each reference, so a target that is referenced twice takes two
        // numbers.
        externals_.push_back(target.id());
        return nlohmann::json{{"object", externals_.size() - 1}};
    }

    const GameObject& root_;
    std::vector<ObjectId>& externals_;
};

class Snapshotter {
public:
    Snapshotter(const GameObject& root, std::vector<ObjectId>& externals) : context_(root, externals) {}

    std::unique_ptr<DocumentNode> Node(const GameObject& object, DocumentNode* parent,
                                       const DocumentNode* scope) {
        auto node = std::make_unique<DocumentNode>();
        node->parent = parent;
        // A null scope marks the root of the copy, which becomes the scope of every field below
        // it. The raw scope and parent pointers stay valid because each node lives on the heap and
        // only its unique_ptr is moved.
        if (!scope) scope = node.get();
        node->name = object.name();
        node->tag = object.tag();
        node->layer = object.layer();
        node->active = object.activeSelf();
        const Transform& transform = *object.transform();
        node->position = transform.localPosition();
        node->rotation = transform.localRotation();
        node->scale = transform.localScale();
        if (const UiTransformHooks& hooks = GetUiTransformHooks(); hooks.write)
            node->rectTransform = hooks.write(transform);
        for (const auto& component : object.components()) {
            if (component.get() == object.transform()) continue;
            const ComponentTypeInfo* type = CopyableType(*component);
            if (!type) {
                WarnLeftOut(object, *component);
                continue;
            }
            ComponentNode copy;
            copy.type = type;
            copy.enabled = component->enabled();
            for (const FieldInfo* field : type->AllFields()) {
                FieldValue value;
                value.field = field;
                field->write(*component, context_, value.value);
                value.scope = scope;
                copy.fields.push_back(std::move(value));
            }
            node->components.push_back(std::move(copy));
        }
        // Children are added in order and none is skipped, which keeps the sibling indices written
        // by PathFromRoot equal to positions in node->children.
        for (int i = 0; i < transform.childCount(); ++i)
            node->children.push_back(Node(*transform.GetChild(i)->gameObject(), node.get(), scope));
        return node;
    }

private:
    void WarnLeftOut(const GameObject& object, const Component& component) {
        const std::string type = ReadableTypeName(typeid(component));
        // insert reports false for a type already in the set, so each type is warned about once
        // per snapshot.
        if (!warned_.insert(type).second) return;
        Debug::LogWarning(
            "Instantiate: '" + object.name() + "' has a " + type +
            " component, which is not registered with ENGINE_REGISTER_COMPONENT; the copy is made "
            "without it");
    }

    SnapshotSaveContext context_;
    std::set<std::string> warned_;
};

}  // namespace

std::unique_ptr<Document> SnapshotObject(const GameObject& original, std::vector<ObjectId>& externals) {
    auto document = std::make_unique<Document>();
    document->file = "copy of '" + original.name() + "'";
    Snapshotter snapshotter(original, externals);
    document->root = snapshotter.Node(original, nullptr, nullptr);
    return document;
}

}  // namespace engine::detail
