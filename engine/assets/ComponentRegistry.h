#pragma once
// The component registry: every component type that scenes, prefabs or the debug inspector can
// name registers once, with its serializable fields and the methods that can be called by name
// (SendMessage, animation events, editor-bound events). Registration is static, in the .cpp that
// implements the component:
//
//     ENGINE_REGISTER_COMPONENT(CatMovement) {
//         r.Field("speed", &CatMovement::speed)
//          .Field("goTank", &CatMovement::goTank)       // Ref<GameObject>: {"ref": "Tank"}
//          .Field("rb", &CatMovement::rb)               // Ref<Rigidbody>:  {"ref": "."}
//          .Field("objSkins", &CatMovement::objSkins)   // std::vector<Ref<GameObject>>
//          .Method("HideCat", &CatMovement::HideCat);
//     }
//
// The JSON name of a type is its unqualified C++ name. Field types are read and written by
// FieldCodec<F> (FieldCodec.h); enums are written by member name (ENGINE_ENUM in EnumNames.h).
// The registry lives for the whole process; the pointers it returns never dangle.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MessageRegistry.h"

namespace engine {

class LoadContext;
class SaveContext;

struct FieldInfo {
    std::string name;
    // Reads the JSON value into the field of `component`. On failure returns false with `error`
    // describing what was wrong with the value (the loader adds file, object path and field).
    std::function<bool(Component& component, const nlohmann::json& value, LoadContext& context,
                       std::string& error)>
        read;
    // The field's current value as JSON (the debug inspector, dumps, round trips in tests).
    std::function<nlohmann::json(const Component& component, SaveContext& context)> write;
};

struct ComponentTypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    FrameCallbacks callbacks;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract types
    std::vector<FieldInfo> fields;                       // own fields (FindField also searches bases)
    std::vector<std::string> methods;
    std::vector<const ComponentTypeInfo*> bases;

    const FieldInfo* FindField(std::string_view field) const;
};

class ComponentRegistry {
public:
    static const ComponentTypeInfo* Find(std::string_view name);
    static const ComponentTypeInfo* Find(std::type_index type);
    template <class T>
    static const ComponentTypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    static std::vector<const ComponentTypeInfo*> All();

    // Adds a component of the named type to `object` (Awake/OnEnable as AddComponent does).
    // Null when the type is unknown or abstract.
    static Component* AddByName(GameObject* object, std::string_view name);

    // Used by ENGINE_REGISTER_COMPONENT: finds the entry of `type` or creates it; a non-empty
    // `name` names it.
    static ComponentTypeInfo& Define(std::string name, std::type_index type);
};

template <class T>
class ComponentRegistration {
public:
    explicit ComponentRegistration(ComponentTypeInfo& info) : info_(info) {}

    template <class F>
    ComponentRegistration& Field(std::string name, F T::*member);
    ComponentRegistration& Method(std::string name, void (T::*method)()) {
        info_.methods.push_back(name);
        MessageRegistry::Register(std::type_index(typeid(T)), std::move(name), [method](Component& c) {
            (static_cast<T&>(c).*method)();
        });
        return *this;
    }
    // Fields and methods of the registered base type B are inherited.
    template <class B>
    ComponentRegistration& Base();

private:
    ComponentTypeInfo& info_;
};

namespace detail {
std::string UnqualifiedTypeName(std::string_view spelled);

template <class T>
bool RegisterComponentType(std::string_view spelled, void (*describe)(ComponentRegistration<T>&)) {
    ComponentTypeInfo& info = ComponentRegistry::Define(UnqualifiedTypeName(spelled), std::type_index(typeid(T)));
    info.callbacks = FrameCallbacksOf<T>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    ComponentRegistration<T> registration(info);
    describe(registration);
    return true;
}
}  // namespace detail

}  // namespace engine

#include "engine/assets/FieldCodec.h"

namespace engine {

template <class T>
template <class F>
ComponentRegistration<T>& ComponentRegistration<T>::Field(std::string name, F T::*member) {
    FieldInfo field;
    field.name = std::move(name);
    field.read = [member](Component& c, const nlohmann::json& value, LoadContext& ctx, std::string& error) {
        return FieldCodec<F>::Read(static_cast<T&>(c).*member, value, ctx, error);
    };
    field.write = [member](const Component& c, SaveContext& ctx) {
        return FieldCodec<F>::Write(static_cast<const T&>(c).*member, ctx);
    };
    info_.fields.push_back(std::move(field));
    return *this;
}

template <class T>
template <class B>
ComponentRegistration<T>& ComponentRegistration<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    const ComponentTypeInfo* base = ComponentRegistry::Find(std::type_index(typeid(B)));
    MessageRegistry::RegisterBase(std::type_index(typeid(T)), std::type_index(typeid(B)));
    if (!base) {
        // The base registers in another file whose static initialiser may not have run yet: take
        // its entry now (Define finds or creates by type; the base's own registration names it).
        base = &ComponentRegistry::Define("", std::type_index(typeid(B)));
    }
    info_.bases.push_back(base);
    return *this;
}

}  // namespace engine

#define ENGINE_REGISTER_CONCAT_INNER(a, b) a##b
#define ENGINE_REGISTER_CONCAT(a, b) ENGINE_REGISTER_CONCAT_INNER(a, b)
// Registers `Type` (which must be visible unqualified or qualified at the point of use). The
// braces that follow are the body of a function taking `r`, a ComponentRegistration<Type>&.
#define ENGINE_REGISTER_COMPONENT(Type)                                                           \
    static void ENGINE_REGISTER_CONCAT(engineDescribe_, __LINE__)(::engine::ComponentRegistration<Type> & r); \
    [[maybe_unused]] static const bool ENGINE_REGISTER_CONCAT(engineRegistered_, __LINE__) =                 \
        ::engine::detail::RegisterComponentType<Type>(#Type, &ENGINE_REGISTER_CONCAT(engineDescribe_, __LINE__)); \
    static void ENGINE_REGISTER_CONCAT(engineDescribe_, __LINE__)([[maybe_unused]] ::engine::ComponentRegistration<Type> & r)
