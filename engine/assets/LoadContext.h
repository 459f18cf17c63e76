#pragma once
// The contexts that field codecs read and write through (see FieldCodec.h).
//
// A LoadContext answers what a JSON value alone cannot: which object a {"ref": "A/B"} names and
// which prefab {"asset": "Bullet"} is. Scenes and prefabs are read twice: first checked (every
// value is read into a scratch value and every reference is resolved against the document, so a
// bad document is rejected before anything of it exists), then created (the same reads into the
// real fields, references now resolving to the created objects). The base class serves documents
// without objects (settings assets): it loads prefabs but refuses object references.
//
// A SaveContext turns a referenced object back into JSON. The base class writes paths from the
// object's scene ("Level/Police/Model"); instantiating a live object uses its own context.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Object;
class Component;
class GameObject;
struct ComponentTypeInfo;
class Prefab;

template <class F>
struct FieldCodec;

// What kind of object a reference field accepts. Built by FieldCodec<Ref<T>> (TargetFor<T>()).
struct ReferenceTarget {
    enum class Kind { GameObject, Transform, Component };
    Kind kind = Kind::GameObject;
    // The accepted type, as a reader would call it ("GameObject", "Collider").
    std::string typeName;
    // Whether a live object is of the accepted type.
    bool (*isInstance)(const Object& object) = nullptr;
    // Kind::Component: whether components of a registered type are accepted.
    bool (*accepts)(const ComponentTypeInfo& type) = nullptr;
    // Kind::Transform: a Transform subclass (RectTransform), so only UI objects qualify.
    bool needsRectTransform = false;
};

class LoadContext {
public:
    virtual ~LoadContext() = default;

    // Resolves a reference value: {"ref": "path"} with an optional "component": "TypeName" and
    // "index": n (the n-th matching component, default 0). On success `out` is the object (null
    // while the document is only being checked); on failure `error` says why.
    virtual bool ResolveReference(const nlohmann::json& value, const ReferenceTarget& target, Object*& out,
                                  std::string& error);
    // The prefab of that name (loaded and checked once per Runtime). Null with `error` set when it
    // is missing or malformed.
    virtual Prefab LoadPrefab(std::string_view name, std::string& error);
    // True while a document is being checked: no object of it exists yet.
    virtual bool checking() const { return false; }
    // A prefab the data names but that is loaded only when it is used (a field read without
    // loading it): a checker hears of it here, to load it as the game later would.
    virtual void NoteDeferredPrefab(std::string_view /*name*/) {}
};

class SaveContext {
public:
    virtual ~SaveContext() = default;
    // Writes the JSON that names `target` (a GameObject or a component) into `out`; null JSON for
    // null.
    virtual void WriteReference(const Object* target, nlohmann::json& out);
};

}  // namespace engine
