/*
 * Checks the field values of a document and settles which node, component or outside object a
 * reference means, before any object exists. LinkDocument walks the tree and runs the check of
 * each value not linked yet with a CheckContext, which the field calls back for the references it
 * meets. The answers are stored in the field value in the order they were asked for, and the
 * creating pass takes them in that order. Checking ends at the first error.
 */
#include "engine/assets/DocumentLinker.h"

#include "engine/assets/FieldCodec.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/ReferencePath.h"

namespace engine::detail {

namespace {

std::string ComponentList(const DocumentNode& node) {
    if (node.components.empty()) return "it has no components";
    std::string list = "it has ";
    for (size_t i = 0; i < node.components.size(); ++i)
        list += (i ? ", " : "") + node.components[i].type->name;
    return list;
}

class CheckContext : public LoadContext {
public:
    CheckContext(const DocumentNode& owner, FieldValue& value, const std::vector<ObjectId>* externals)
        : owner_(owner), value_(value), externals_(externals) {}

    bool checking() const override { return true; }

    bool ResolveReference(const nlohmann::json& json, const ReferenceTarget& target, Object*& out,
                          std::string& error) override {
        out = nullptr;
        ReferenceSpec reference;
        if (!ParseReference(json, reference, error)) return false;
        LinkedReference linked;
        if (reference.external) {
            // The number is an index into externals. With 2 externals, n may be 0 or 1, and 2 is
            // refused.
            if (!externals_ || *reference.external >= externals_->size()) {
                error =
                    "{\"object\": n} references exist only in copies of live objects; use {\"ref\": "
                    "\"path\"}";
                return false;
            }
            linked.node = nullptr;
            linked.external = (*externals_)[*reference.external];
            value_.references.push_back(linked);
            return true;
        }
        const DocumentNode* node = ResolvePath(reference.path, *value_.scope, owner_, error);
        if (!node) return false;
        linked.node = node;
        if (target.kind != ReferenceTarget::Kind::Component && !reference.component.empty()) {
            error = "\"component\" is for references to components; this field takes a " + target.typeName;
            return false;
        }
        switch (target.kind) {
            case ReferenceTarget::Kind::GameObject:
                linked.component = LinkedReference::kGameObject;
                break;
            case ReferenceTarget::Kind::Transform:
                // A field for a plain Transform accepts UI objects too; only one that needs a
                // RectTransform turns other objects away.
                if (target.needsRectTransform && !node->rectTransform) {
                    error =
                        "'" + NodePath(*node) + "' has no " + target.typeName + " (it is not a UI object)";
                    return false;
                }
                linked.component = LinkedReference::kTransform;
                break;
            case ReferenceTarget::Kind::Component: {
                // A component type named in the reference narrows the search; without one,
                // whatever the field's type accepts counts.
                const ComponentTypeInfo* named = nullptr;
                if (!reference.component.empty()) {
                    named = FindComponentType(reference.component, error);
                    if (!named) return false;
                    if (!target.accepts(*named)) {
                        error = "a " + named->name + " is not a " + target.typeName;
                        return false;
                    }
                }
                // Counts only components that fit. Take BoxCollider, Rigidbody, SphereCollider, a
                // field for their common base Collider, and index 1: component 0 fits but is match
                // 0, component 1 does not fit and leaves `seen` at 1, component 2 is match 1 and
                // gets recorded as 2.
                int seen = 0;
                for (size_t i = 0; i < node->components.size() && linked.component < 0; ++i) {
                    const ComponentTypeInfo& type = *node->components[i].type;
                    const bool fits = named ? type.DerivesFrom(*named) : target.accepts(type);
                    if (fits && seen++ == reference.index) linked.component = static_cast<int>(i);
                }
                if (linked.component < 0) {
                    std::string wanted = named ? named->name : target.typeName;
                    if (reference.index > 0) wanted += " #" + std::to_string(reference.index);
                    error = "'" + NodePath(*node) + "' has no " + wanted + " component (" +
                            ComponentList(*node) + ")";
                    return false;
                }
                break;
            }
        }
        value_.references.push_back(linked);
        return true;
    }

private:
    const DocumentNode& owner_;
    FieldValue& value_;
    const std::vector<ObjectId>* externals_;
};

}  // namespace

const ComponentTypeInfo* FindComponentType(std::string_view name, std::string& error) {
    // Asked first because Find answers null for an ambiguous name too, and the message would then
    // call the name unknown.
    if (ComponentRegistry::IsAmbiguous(name)) {
        error = "component type name '" + std::string(name) +
                "' is registered by two C++ types (see the start-up errors); rename one";
        return nullptr;
    }
    const ComponentTypeInfo* type = ComponentRegistry::Find(name);
    if (!type) error = "unknown component type '" + std::string(name) + "'";
    return type;
}

bool LinkDocument(Document& document, const std::vector<ObjectId>* externals, std::string& error) {
    bool ok = true;
    ForEachNode(*document.root, [&](DocumentNode& node) {
        // Keeps the first error: the remaining nodes are still visited, but nothing is done for
        // them.
        if (!ok) return;
        for (ComponentNode& component : node.components) {
            for (FieldValue& value : component.fields) {
                if (value.linked) continue;
                // Drops anything left from an earlier attempt, since the creating pass counts the
                // references from the first one.
                value.references.clear();
                CheckContext context(node, value, externals);
                std::string why;
                if (!value.field->check(value.value, context, why)) {
                    error = Where(document, node) + ", component '" + component.type->name + "', field '" +
                            value.field->name + "': " + why;
                    ok = false;
                    return;
                }
                value.linked = true;
            }
        }
    });
    return ok;
}

}  // namespace engine::detail
