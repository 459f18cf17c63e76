/*
 * Reads the JSON of a scene or a prefab into a document tree, and returns it only if the whole of
 * it passes the checks. A Reader goes down recursively: an object is either written out in full or
 * placed from a prefab, whose tree is copied and then changed by the placement's own keys, its
 * overrides and its extra children. Field values are only stored, together with the scope their
 * paths start from. LinkDocument checks them once the tree is complete, because a reference may
 * name an object that comes later in the text.
 */
#include "engine/assets/DocumentReader.h"

#include <initializer_list>

#include "engine/assets/DocumentLinker.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/ReferencePath.h"
#include "engine/assets/UiTransformHooks.h"
#include "engine/core/LayerMask.h"

namespace engine::detail {

namespace {

// Keys beginning with "//" are comments, allowed wherever an object lists its keys.
bool IsComment(const std::string& key) {
    return key.rfind("//", 0) == 0;
}

// Rejects unknown keys so that a misspelt one, such as "postion", is reported instead of silently
// ignored; the message lists the accepted keys. Callers make sure first that `object` is a JSON
// object.
bool CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
               std::string& error) {
    for (const auto& [key, value] : object.items()) {
        if (IsComment(key)) continue;
        bool known = false;
        for (std::string_view name : allowed)
            known = known || key == name;
        if (!known) {
            std::string list;
            for (std::string_view name : allowed)
                list += (list.empty() ? "" : ", ") + std::string(name);
            error = "unknown key '" + key + "' (expected " + list + ")";
            return false;
        }
    }
    return true;
}

// Holds the document and the scope for one reading. For a scene the scope is the scene root from
// the start; for a prefab document it is null until the root object is attached, and nested
// placements do not change it.
class Reader {
public:
    Reader(Document& document, const DocumentNode* scope) : document_(document), scope_(scope) {}

    // Reads `json` as a child of `parent` (null: the root of a prefab document, stored in `top`).
    bool ReadObject(const nlohmann::json& json, DocumentNode* parent, std::string_view position,
                    std::unique_ptr<DocumentNode>* top, std::string& error);

private:
    bool Fail(const DocumentNode& node, const std::string& what, std::string& error) {
        error = Where(document_, node) + ": " + what;
        return false;
    }
    // For a part of the object: "object 'A/B', component 'T', field 'f': what".
    bool FailIn(const DocumentNode& node, const std::string& part, const std::string& what,
                std::string& error) {
        error = Where(document_, node) + ", " + part + ": " + what;
        return false;
    }
    DocumentNode* Attach(std::unique_ptr<DocumentNode> node, DocumentNode* parent,
                         std::unique_ptr<DocumentNode>* top);
    bool ReadPlainObject(const nlohmann::json& json, DocumentNode* parent, std::unique_ptr<DocumentNode>* top,
                         std::string& error);
    bool ReadPlacement(const nlohmann::json& json, DocumentNode* parent, std::unique_ptr<DocumentNode>* top,
                       std::string& error);
    // The keys an object and a placement (and an override) share: name, tag, layer, active,
    // transform, rectTransform. Keys not present leave the node as it is.
    bool ReadCommon(const nlohmann::json& json, DocumentNode& node, std::string& error);
    bool ReadTransform(const nlohmann::json& json, DocumentNode& node, std::string& error);
    bool ReadComponents(const nlohmann::json& json, DocumentNode& node, std::string& error);
    bool ReadFields(const nlohmann::json& json, DocumentNode& node, ComponentNode& component,
                    std::string& error);
    bool ReadChildren(const nlohmann::json& json, DocumentNode& node, std::string& error);
    bool ReadOverride(const nlohmann::json& json, DocumentNode& instance, size_t number, std::string& error);

    Document& document_;
    const DocumentNode* scope_;  // where paths of the values read here resolve from
};

// Hands the node to its parent's children, or to `top` when there is no parent, so a call without
// a parent must pass a `top`. The raw pointer stays valid after the move, because only the
// ownership moves and not the node.
DocumentNode* Reader::Attach(std::unique_ptr<DocumentNode> node, DocumentNode* parent,
                             std::unique_ptr<DocumentNode>* top) {
    DocumentNode* raw = node.get();
    raw->parent = parent;
    if (parent) {
        parent->children.push_back(std::move(node));
    } else {
        *top = std::move(node);
    }
    return raw;
}

// The presence of a "prefab" key, whatever its value, makes the object a placement. `position`
// serves only the message for a value that is not an object, as there is no node to name yet.
bool Reader::ReadObject(const nlohmann::json& json, DocumentNode* parent, std::string_view position,
                        std::unique_ptr<DocumentNode>* top, std::string& error) {
    if (!json.is_object()) {
        error = document_.file + ": " + std::string(position) + ": expected an object, got " +
                codec::Describe(json);
        return false;
    }
    return json.contains("prefab") ? ReadPlacement(json, parent, top, error)
                                   : ReadPlainObject(json, parent, top, error);
}

// Attaches the node before reading into it, so that messages can give its path through its
// parents. A failure leaves the half-read node in the tree; the document is then thrown away as a
// whole.
bool Reader::ReadPlainObject(const nlohmann::json& json, DocumentNode* parent,
                             std::unique_ptr<DocumentNode>* top, std::string& error) {
    DocumentNode& node = *Attach(std::make_unique<DocumentNode>(), parent, top);
    // Taken before the key check so that a message about a bad key can name the object; ReadCommon
    // later rejects a name that is not a string.
    if (json.contains("name") && json["name"].is_string()) node.name = json["name"].get<std::string>();
    // A prefab document is its own scope: its paths start at its root object.
    if (!parent) scope_ = &node;
    std::string why;
    if (!CheckKeys(json,
                   {"name", "tag", "layer", "active", "transform", "rectTransform", "components", "children"},
                   why))
        return Fail(node, why, error);
    if (!ReadCommon(json, node, error)) return false;
    if (json.contains("components") && !ReadComponents(json["components"], node, error)) return false;
    if (json.contains("children") && !ReadChildren(json["children"], node, error)) return false;
    return true;
}

// Copies the prefab's tree into this document and lays the changes over it in a fixed order: the
// shared keys for its root, then the overrides, then additional children. Since overrides come
// before children, an override path cannot reach a child that the same placement adds.
bool Reader::ReadPlacement(const nlohmann::json& json, DocumentNode* parent,
                           std::unique_ptr<DocumentNode>* top, std::string& error) {
    const nlohmann::json& prefabName = json["prefab"];
    // Until the prefab is read, messages name the object by its placement.
    auto placeholder = std::make_unique<DocumentNode>();
    // The link goes up only: the parent does not list the placeholder among its children, so it
    // vanishes when this method returns.
    placeholder->parent = parent;
    placeholder->name = json.contains("name") && json["name"].is_string() ? json["name"].get<std::string>()
                        : prefabName.is_string()                          ? prefabName.get<std::string>()
                                                                          : std::string("?");
    if (!prefabName.is_string())
        return Fail(*placeholder, "\"prefab\" must be a prefab name, got " + codec::Describe(prefabName),
                    error);
    std::string why;
    if (!CheckKeys(json,
                   {"prefab", "name", "tag", "layer", "active", "transform", "rectTransform", "overrides",
                    "children"},
                   why))
        return Fail(*placeholder, why, error);
    const std::string name = prefabName.get<std::string>();
    std::shared_ptr<const PrefabAsset> prefab = Runtime::Current().Get<PrefabLibrary>().Place(name, why);
    if (!prefab) return Fail(*placeholder, "prefab '" + name + "': " + why, error);

    DocumentNode& instance = *Attach(CopyTree(*prefab->document->root, parent), parent, top);
    if (!parent) scope_ = &instance;  // a prefab variant: the instance is the document's root
    if (!ReadCommon(json, instance, error)) return false;
    if (json.contains("overrides")) {
        const nlohmann::json& overrides = json["overrides"];
        if (!overrides.is_array())
            return Fail(instance, "\"overrides\" must be a list, got " + codec::Describe(overrides), error);
        // Applied in list order on the same tree, so when two overrides set the same thing, the
        // later one holds.
        for (size_t i = 0; i < overrides.size(); ++i)
            if (!ReadOverride(overrides[i], instance, i, error)) return false;
    }
    if (json.contains("children") && !ReadChildren(json["children"], instance, error)) return false;
    return true;
}

// Applies one override to an object of the instance. The path resolves from the instance, but
// field values are stored with the Reader's scope, so a reference in an overridden field is
// resolved from the surrounding document's scope and not from the prefab's root.
bool Reader::ReadOverride(const nlohmann::json& json, DocumentNode& instance, size_t number,
                          std::string& error) {
    const std::string which = "override " + std::to_string(number);
    if (!json.is_object())
        return FailIn(instance, which, "expected an object, got " + codec::Describe(json), error);
    std::string why;
    if (!CheckKeys(json,
                   {"path", "name", "tag", "layer", "active", "transform", "rectTransform", "component",
                    "enabled", "fields"},
                   why))
        return FailIn(instance, which, why, error);
    if (!json.contains("path") || !json["path"].is_string())
        return FailIn(instance, which, "\"path\" must name an object of the prefab (\".\" for its root)",
                      error);
    const std::string path = json["path"].get<std::string>();
    const DocumentNode* found = ResolvePath(path, instance, instance, why);
    if (!found) return FailIn(instance, which, why, error);
    DocumentNode& target = const_cast<DocumentNode&>(*found);
    if (!ReadCommon(json, target, error)) return false;

    const bool touchesComponent = json.contains("enabled") || json.contains("fields");
    if (!json.contains("component")) {
        if (touchesComponent)
            return FailIn(instance, which, "\"fields\" and \"enabled\" need a \"component\"", error);
        return true;
    }
    if (!json["component"].is_string())
        return FailIn(instance, which, "\"component\" must be a component type name", error);
    const ComponentTypeInfo* type = FindComponentType(json["component"].get<std::string>(), why);
    if (!type) return FailIn(instance, which, why, error);
    ComponentNode* component = nullptr;
    for (ComponentNode& candidate : target.components) {
        // A base type may be named, even an abstract one, and the first match wins. If the object
        // has a BoxCollider and then a SphereCollider, both derived from Collider, "Collider"
        // picks the BoxCollider; to reach the second, name SphereCollider.
        if (candidate.type->DerivesFrom(*type)) {
            component = &candidate;
            break;
        }
    }
    if (!component)
        return FailIn(instance, which, "'" + NodePath(target) + "' has no " + type->name + " component",
                      error);
    if (json.contains("enabled")) {
        if (!json["enabled"].is_boolean())
            return FailIn(target, "component '" + type->name + "'", "\"enabled\" must be true or false",
                          error);
        component->enabled = json["enabled"].get<bool>();
    }
    if (json.contains("fields")) return ReadFields(json["fields"], target, *component, error);
    return true;
}

// Because absent keys change nothing, the same method fills a new node from its defaults and
// patches one copied from a prefab: a placement with only "layer" keeps the prefab's name, tag and
// transform.
bool Reader::ReadCommon(const nlohmann::json& json, DocumentNode& node, std::string& error) {
    if (json.contains("name")) {
        if (!json["name"].is_string())
            return Fail(node, "\"name\" must be a string, got " + codec::Describe(json["name"]), error);
        node.name = json["name"].get<std::string>();
    }
    if (json.contains("tag")) {
        const nlohmann::json& tag = json["tag"];
        if (!tag.is_string() || tag.get<std::string>().empty())
            return Fail(node, "\"tag\" must be a tag name, got " + codec::Describe(tag), error);
        node.tag = tag.get<std::string>();
    }
    if (json.contains("layer")) {
        const nlohmann::json& layer = json["layer"];
        if (layer.is_string()) {
            node.layer = LayerMask::NameToLayer(layer.get<std::string>());
            if (node.layer < 0)
                return Fail(node,
                            "unknown layer '" + layer.get<std::string>() + "' (layers are named in " +
                                Runtime::Current().Get<LayerTable>().settingsFile().string() + ")",
                            error);
        } else if (layer.is_number_unsigned() && layer.get<unsigned>() < LayerMask::kLayerCount) {
            node.layer = layer.get<int>();
        } else {
            return Fail(node, "\"layer\" must be a layer name, got " + codec::Describe(layer), error);
        }
    }
    if (json.contains("active")) {
        if (!json["active"].is_boolean())
            return Fail(node, "\"active\" must be true or false, got " + codec::Describe(json["active"]),
                        error);
        node.active = json["active"].get<bool>();
    }
    if (json.contains("transform") && !ReadTransform(json["transform"], node, error)) return false;
    if (json.contains("rectTransform")) {
        const UiTransformHooks& hooks = GetUiTransformHooks();
        // Tested here so that a document with UI objects fails while it is read, not when the
        // creation of its objects is under way.
        if (!hooks.create || !hooks.read)
            return Fail(node,
                        "\"rectTransform\" needs the UI layer, and no RectTransform reader is registered",
                        error);
        std::string why;
        // With a null transform the hook serves only to check the JSON; the builder calls it again
        // with the real one.
        if (!hooks.read(nullptr, json["rectTransform"], why))
            return FailIn(node, "rectTransform", why, error);
        // Stored whole: unlike "transform", which is merged key by key, a rectTransform in an
        // override replaces the one from the prefab. Its presence also makes the builder create
        // the object through the UI hooks.
        node.rectTransform = json["rectTransform"];
    }
    return true;
}

// Reads straight into the node, one key at a time. If a prefab sets position and scale and the
// placement gives only "position", the prefab's scale stays.
bool Reader::ReadTransform(const nlohmann::json& json, DocumentNode& node, std::string& error) {
    if (!json.is_object())
        return Fail(node, "\"transform\" must be an object, got " + codec::Describe(json), error);
    std::string why;
    if (!CheckKeys(json, {"position", "rotation", "scale"}, why))
        return FailIn(node, "transform", why, error);
    LoadContext plain;
    if (json.contains("position") && !FieldCodec<Vector3>::Read(node.position, json["position"], plain, why))
        return FailIn(node, "transform 'position'", why, error);
    if (json.contains("rotation") &&
        !FieldCodec<Quaternion>::Read(node.rotation, json["rotation"], plain, why))
        return FailIn(node, "transform 'rotation'", why, error);
    if (json.contains("scale") && !FieldCodec<Vector3>::Read(node.scale, json["scale"], plain, why))
        return FailIn(node, "transform 'scale'", why, error);
    return true;
}

// Appends the components in list order; that order gives the numbers that linked references use.
// The same type may appear more than once, and each entry becomes a component of its own.
bool Reader::ReadComponents(const nlohmann::json& json, DocumentNode& node, std::string& error) {
    if (!json.is_array())
        return Fail(node, "\"components\" must be a list, got " + codec::Describe(json), error);
    for (size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& item = json[i];
        const std::string which = "component " + std::to_string(i);
        if (!item.is_object() || !item.contains("type") || !item["type"].is_string())
            return FailIn(
                node, which,
                "expected {\"type\": \"TypeName\", \"fields\": {...}}, got " + codec::Describe(item), error);
        const std::string typeName = item["type"].get<std::string>();
        std::string why;
        if (!CheckKeys(item, {"type", "enabled", "fields"}, why))
            return FailIn(node, "component '" + typeName + "'", why, error);
        if (typeName == "Transform" || typeName == "RectTransform")
            return FailIn(
                node, "component '" + typeName + "'",
                "the transform is written with \"transform\" (or \"rectTransform\"), not as a component",
                error);
        const ComponentTypeInfo* type = FindComponentType(typeName, why);
        if (!type) return Fail(node, why, error);
        // Only creation needs a factory, so this test is here and not in FindComponentType, which
        // also serves overrides and references that name an abstract base.
        if (!type->create)
            return FailIn(node, "component '" + typeName + "'", "it cannot be created (it is abstract)",
                          error);
        ComponentNode component;
        component.type = type;
        if (item.contains("enabled")) {
            if (!item["enabled"].is_boolean())
                return FailIn(node, "component '" + typeName + "'", "\"enabled\" must be true or false",
                              error);
            component.enabled = item["enabled"].get<bool>();
        }
        // Stored before its fields are read, and from then on reached through back(), because
        // `component` has been moved from.
        node.components.push_back(std::move(component));
        if (item.contains("fields") && !ReadFields(item["fields"], node, node.components.back(), error))
            return false;
    }
    return true;
}

// Finds each key among the type's fields, own or inherited, and stores the JSON without
// interpreting it. Whether the value suits the field is settled by LinkDocument. An unknown key is
// an error that lists the fields there are.
bool Reader::ReadFields(const nlohmann::json& json, DocumentNode& node, ComponentNode& component,
                        std::string& error) {
    const std::string which = "component '" + component.type->name + "'";
    if (!json.is_object())
        return FailIn(node, which, "\"fields\" must be an object, got " + codec::Describe(json), error);
    for (const auto& [key, value] : json.items()) {
        if (IsComment(key)) continue;
        const FieldInfo* field = component.type->FindField(key);
        if (!field) {
            std::string known;
            for (const FieldInfo* f : component.type->AllFields())
                known += (known.empty() ? "" : ", ") + f->name;
            return FailIn(node, which + ", field '" + key + "'",
                          "no such field (" +
                              (known.empty() ? component.type->name + " has no fields" : "fields: " + known) +
                              ")",
                          error);
        }
        FieldValue fieldValue;
        // Points into the type's field list, so that list must not grow or shrink while a document
        // refers to it.
        fieldValue.field = field;
        fieldValue.value = value;
        // The scope travels with the value because the linker resolves paths later, without this
        // Reader, and values copied from a prefab sit in the same tree.
        fieldValue.scope = scope_;
        component.SetField(std::move(fieldValue));
    }
    return true;
}

// Each child goes back through ReadObject, so a child may be a placement too, at any depth. No
// `top` is passed, as a child always has a parent.
bool Reader::ReadChildren(const nlohmann::json& json, DocumentNode& node, std::string& error) {
    if (!json.is_array())
        return Fail(node, "\"children\" must be a list, got " + codec::Describe(json), error);
    for (size_t i = 0; i < json.size(); ++i) {
        const std::string position = "child " + std::to_string(i) + " of object '" + NodePath(node) + "'";
        if (!ReadObject(json[i], &node, position, nullptr, error)) return false;
    }
    return true;
}

}  // namespace

// Makes an unnamed root node that stands for the scene and holds the listed objects as children;
// BuildDocument skips that node and makes its children roots. Besides comments, "objects" is the
// only key accepted. Any failure returns null with `error` set.
std::unique_ptr<Document> ReadSceneDocument(const nlohmann::json& json, std::string file,
                                            std::string& error) {
    auto document = std::make_unique<Document>();
    document->file = std::move(file);
    document->root = std::make_unique<DocumentNode>();
    document->root->isSceneRoot = true;
    document->root->name = "";
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
        error = document->file + ": expected a scene {\"objects\": [...]}, got " + codec::Describe(json);
        return nullptr;
    }
    std::string why;
    if (!CheckKeys(json, {"objects"}, why)) {
        error = document->file + ": " + why;
        return nullptr;
    }
    Reader reader(*document, document->root.get());
    const nlohmann::json& objects = json["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!reader.ReadObject(objects[i], document->root.get(),
                               "object " + std::to_string(i) + " of the scene", nullptr, error))
            return nullptr;
    }
    if (!LinkDocument(*document, nullptr, error)) return nullptr;
    return document;
}

// The Reader begins without a scope and sets it when the root is attached. The root may itself be
// a placement, which makes the document a variant of another prefab. Like the scene reader, this
// passes no externals to the linker, so {"object": n} references are refused.
std::unique_ptr<Document> ReadPrefabDocument(const nlohmann::json& json, std::string file,
                                             std::string& error) {
    auto document = std::make_unique<Document>();
    document->file = std::move(file);
    Reader reader(*document, nullptr);
    if (!reader.ReadObject(json, nullptr, "the prefab", &document->root, error)) return nullptr;
    if (!LinkDocument(*document, nullptr, error)) return nullptr;
    return document;
}

}  // namespace engine::detail
