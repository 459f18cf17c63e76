#pragma once
// Registering component types and settings asset types, with their serializable fields. Include
// this header in the .cpp that implements the type (and nowhere else: it brings the field codecs),
// and register there, at namespace scope:
//
//     ENGINE_REGISTER_COMPONENT(CatMovement) {
//         r.Field("speed", &CatMovement::speed)
//          .Field("goTank", &CatMovement::goTank)       // Ref<GameObject>: {"ref": "Tank"}
//          .Field("rb", &CatMovement::rb)               // Ref<Rigidbody>:  {"ref": "."}
//          .Field("objSkins", &CatMovement::objSkins)   // std::vector<Ref<GameObject>>
//          .Method("HideCat", &CatMovement::HideCat);
//     }
//
//     ENGINE_REGISTER_ASSET(FirebaseSettingsData) {
//         r.Field("isDebugLog", &FirebaseSettingsData::isDebugLog);
//     }
//
// Field types are read and written by FieldCodec<F> (FieldCodec.h); enums are written by member
// name (ENGINE_ENUM in EnumNames.h). Looking registered types up needs only ComponentRegistry.h or
// AssetTypeRegistry.h.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/core/MessageRegistry.h"

namespace engine {

template <class T>
class ComponentRegistration {
public:
    explicit ComponentRegistration(ComponentTypeInfo& info) : info_(info) {}

    template <class F>
    ComponentRegistration& Field(std::string name, F T::*member) {
        for (const FieldInfo& existing : info_.fields)
            if (existing.name == name)
                detail::ReportRegistrationProblem("component '" + info_.name + "' registers field '" + name +
                                                  "' twice");
        static_assert(std::is_default_constructible_v<F>, "serialized fields must be default constructible");
        FieldInfo field;
        field.name = std::move(name);
        field.read = [member](Component& c, const nlohmann::json& value, LoadContext& ctx,
                              std::string& error) {
            return FieldCodec<F>::Read(static_cast<T&>(c).*member, value, ctx, error);
        };
        field.write = [member](const Component& c, SaveContext& ctx, nlohmann::json& out) {
            FieldCodec<F>::Write(static_cast<const T&>(c).*member, ctx, out);
        };
        field.check = [](const nlohmann::json& value, LoadContext& ctx, std::string& error) {
            F scratch{};
            return FieldCodec<F>::Read(scratch, value, ctx, error);
        };
        info_.fields.push_back(std::move(field));
        return *this;
    }
    ComponentRegistration& Method(std::string name, void (T::*method)()) {
        info_.methods.push_back(name);
        MessageRegistry::Register(std::type_index(typeid(T)), std::move(name),
                                  [method](Component& c) { (static_cast<T&>(c).*method)(); });
        return *this;
    }
    // Fields and methods of the registered base type B are inherited.
    template <class B>
    ComponentRegistration& Base() {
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

private:
    ComponentTypeInfo& info_;
};

template <class T>
class AssetRegistration {
public:
    explicit AssetRegistration(AssetTypeInfo& info) : info_(info) {}

    template <class F>
    AssetRegistration& Field(std::string name, F T::*member) {
        for (const AssetFieldInfo& existing : info_.fields)
            if (existing.name == name)
                detail::ReportRegistrationProblem("asset type '" + info_.name + "' registers field '" + name +
                                                  "' twice");
        AssetFieldInfo field;
        field.name = std::move(name);
        field.read = [member](void* record, const nlohmann::json& value, LoadContext& ctx,
                              std::string& error) {
            return FieldCodec<F>::Read(static_cast<T*>(record)->*member, value, ctx, error);
        };
        field.write = [member](const void* record, SaveContext& ctx, nlohmann::json& out) {
            FieldCodec<F>::Write(static_cast<const T*>(record)->*member, ctx, out);
        };
        info_.fields.push_back(std::move(field));
        return *this;
    }

private:
    AssetTypeInfo& info_;
};

namespace detail {

template <class T>
void ThrowNullPointer() {
    throw static_cast<T*>(nullptr);
}

template <class T>
bool RegisterComponentType(std::string_view spelled, void (*describe)(ComponentRegistration<T>&)) {
    ComponentTypeInfo& info =
        ComponentRegistry::Define(UnqualifiedTypeName(spelled), std::type_index(typeid(T)));
    info.callbacks = FrameCallbacksOf<T>();
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    info.throwPointer = &ThrowNullPointer<T>;
    info.catchesPointer = &ThrownPointerConvertsTo<T>;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    ComponentRegistration<T> registration(info);
    describe(registration);
    return true;
}

template <class T>
bool RegisterAssetType(std::string_view spelled, void (*describe)(AssetRegistration<T>&)) {
    static_assert(std::is_default_constructible_v<T>, "settings assets must be default constructible");
    AssetTypeInfo& info = AssetTypeRegistry::Define(UnqualifiedTypeName(spelled), std::type_index(typeid(T)));
    info.create = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    AssetRegistration<T> registration(info);
    describe(registration);
    return true;
}

}  // namespace detail

}  // namespace engine

#define ENGINE_REGISTER_CONCAT_INNER(a, b) a##b
#define ENGINE_REGISTER_CONCAT(a, b) ENGINE_REGISTER_CONCAT_INNER(a, b)
// Registers `Type` (which must be visible unqualified or qualified at the point of use). The
// braces that follow are the body of a function taking `r`, a ComponentRegistration<Type>&.
#define ENGINE_REGISTER_COMPONENT(Type)                                                                    \
    static void ENGINE_REGISTER_CONCAT(engineDescribe_,                                                    \
                                       __LINE__)(::engine::ComponentRegistration<Type> & r);               \
    [[maybe_unused]] static const bool ENGINE_REGISTER_CONCAT(engineRegistered_, __LINE__) =               \
        ::engine::detail::RegisterComponentType<Type>(#Type,                                               \
                                                      &ENGINE_REGISTER_CONCAT(engineDescribe_, __LINE__)); \
    static void ENGINE_REGISTER_CONCAT(engineDescribe_,                                                    \
                                       __LINE__)([[maybe_unused]] ::engine::ComponentRegistration<Type> & r)

// Registers the settings asset type `Type`; the braces that follow take `r`, an
// AssetRegistration<Type>&.
#define ENGINE_REGISTER_ASSET(Type)                                                                         \
    static void ENGINE_REGISTER_CONCAT(engineDescribeAsset_,                                                \
                                       __LINE__)(::engine::AssetRegistration<Type> & r);                    \
    [[maybe_unused]] static const bool ENGINE_REGISTER_CONCAT(engineAssetRegistered_, __LINE__) =           \
        ::engine::detail::RegisterAssetType<Type>(#Type,                                                    \
                                                  &ENGINE_REGISTER_CONCAT(engineDescribeAsset_, __LINE__)); \
    static void ENGINE_REGISTER_CONCAT(engineDescribeAsset_,                                                \
                                       __LINE__)([[maybe_unused]] ::engine::AssetRegistration<Type> & r)
