// Scene and prefab fields of the physics components.
#include "engine/assets/Registration.h"

#include <nlohmann/json.hpp>
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraintsCodec.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// The fields behind the components' setters. Documents are read before a component enters the
// physics world (construction batches), so writing the fields directly is safe there.
struct PhysicsFields {
    // These functions return pointers to members: they name a field without needing an object.
    // Writing through one tells PhysicsWorld nothing, so a component already in the world would
    // keep the shape or body built from the old value.
    static constexpr bool Collider::*IsTrigger() { return &Collider::isTrigger_; }
    static constexpr Vector3 BoxCollider::*BoxCenter() { return &BoxCollider::center_; }
    static constexpr Vector3 BoxCollider::*BoxSize() { return &BoxCollider::size_; }
    static constexpr Vector3 SphereCollider::*SphereCenter() { return &SphereCollider::center_; }
    static constexpr float SphereCollider::*SphereRadius() { return &SphereCollider::radius_; }
    static constexpr Vector3 CapsuleCollider::*CapsuleCenter() { return &CapsuleCollider::center_; }
    static constexpr float CapsuleCollider::*CapsuleRadius() { return &CapsuleCollider::radius_; }
    static constexpr float CapsuleCollider::*CapsuleHeight() { return &CapsuleCollider::height_; }
    static constexpr int CapsuleCollider::*CapsuleDirection() { return &CapsuleCollider::direction_; }
    static constexpr float Rigidbody::*Mass() { return &Rigidbody::mass_; }
    static constexpr float Rigidbody::*Drag() { return &Rigidbody::drag_; }
    static constexpr float Rigidbody::*AngularDrag() { return &Rigidbody::angularDrag_; }
    static constexpr bool Rigidbody::*UseGravity() { return &Rigidbody::useGravity_; }
    static constexpr bool Rigidbody::*IsKinematic() { return &Rigidbody::isKinematic_; }
    static constexpr bool Rigidbody::*DetectCollisions() { return &Rigidbody::detectCollisions_; }
    static constexpr RigidbodyConstraints Rigidbody::*Constraints() { return &Rigidbody::constraints_; }
    static constexpr float Rigidbody::*MaxAngularVelocity() { return &Rigidbody::maxAngularVelocity_; }
};

// Registered once for the shared base; the box, sphere and capsule registrations below take it in
// through Base<Collider>.
ENGINE_REGISTER_COMPONENT(Collider) {
    r.Field("isTrigger", PhysicsFields::IsTrigger());
}

ENGINE_REGISTER_COMPONENT(BoxCollider) {
    r.Base<Collider>().Field("center", PhysicsFields::BoxCenter()).Field("size", PhysicsFields::BoxSize());
}

ENGINE_REGISTER_COMPONENT(SphereCollider) {
    r.Base<Collider>()
        .Field("center", PhysicsFields::SphereCenter())
        .Field("radius", PhysicsFields::SphereRadius());
}

ENGINE_REGISTER_COMPONENT(CapsuleCollider) {
    r.Base<Collider>()
        .Field("center", PhysicsFields::CapsuleCenter())
        .Field("radius", PhysicsFields::CapsuleRadius())
        .Field("height", PhysicsFields::CapsuleHeight())
        .Field("direction", PhysicsFields::CapsuleDirection());
}

// The quoted names are the keys by which documents refer to these fields, so renaming one breaks
// the documents that use it. `constraints` is an enum and goes through the FieldCodec at the end
// of the file.
ENGINE_REGISTER_COMPONENT(Rigidbody) {
    r.Field("mass", PhysicsFields::Mass())
        .Field("drag", PhysicsFields::Drag())
        .Field("angularDrag", PhysicsFields::AngularDrag())
        .Field("useGravity", PhysicsFields::UseGravity())
        .Field("isKinematic", PhysicsFields::IsKinematic())
        .Field("constraints", PhysicsFields::Constraints())
        .Field("detectCollisions", PhysicsFields::DetectCollisions())
        .Field("maxAngularVelocity", PhysicsFields::MaxAngularVelocity())
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("Sleep", &Rigidbody::Sleep);
}

}  // namespace engine

// Accepts three forms: an integer of flags, one member name, or a list of names. On failure it
// returns false with `error` set and leaves `out` as it was.
bool engine::FieldCodec<engine::RigidbodyConstraints>::Read(RigidbodyConstraints& out,
                                                            const nlohmann::json& value, LoadContext&,
                                                            std::string& error) {
    const int all = static_cast<int>(RigidbodyConstraints::FreezeAll);
    if (value.is_number_integer()) {
        const long long flags = value.get<long long>();
        // ~all is negative and widens with its sign, so bits beyond an int are checked too:
        // 4294967296 (2^32) is refused here instead of being cut to 0 by the cast. An unsigned
        // number too large for long long turns negative and fails the first test.
        if (flags < 0 || (flags & ~all) != 0) {
            error =
                "constraint flags must lie within " + std::to_string(all) + ", got " + codec::Describe(value);
            return false;
        }
        out = static_cast<RigidbodyConstraints>(flags);
        return true;
    }
    // Writes `flag` only when the name is known. A value that is no string and a string that names
    // no member end in the same error, which lists the names that are accepted.
    auto byName = [&](const nlohmann::json& name, RigidbodyConstraints& flag) {
        if (name.is_string())
            if (auto member = EnumFromName<RigidbodyConstraints>(name.get<std::string>())) {
                flag = *member;
                return true;
            }
        std::string names;
        for (const auto& entry : EnumMembers<RigidbodyConstraints>())
            names += (names.empty() ? "" : ", ") + entry.name;
        error = "expected one of " + names + " (or a list of them), got " + codec::Describe(name);
        return false;
    };
    if (value.is_array()) {
        // Starting from None makes an empty list mean no constraints. Names are combined with OR,
        // so their order and repeats do not matter, and one bad item fails the whole list before
        // `out` is touched.
        RigidbodyConstraints combined = RigidbodyConstraints::None;
        for (const auto& item : value) {
            RigidbodyConstraints flag;
            if (!byName(item, flag)) return false;
            combined = combined | flag;
        }
        out = combined;
        return true;
    }
    return byName(value, out);
}

// Writes a single string when one member matches the value exactly, otherwise a list of names;
// Read takes both forms back.
void engine::FieldCodec<engine::RigidbodyConstraints>::Write(const RigidbodyConstraints& value, SaveContext&,
                                                             nlohmann::json& out) {
    if (std::string_view name = EnumName(value); !name.empty()) {
        out = std::string(name);
        return;
    }
    // Whole groups first, then single axes.
    using RC = RigidbodyConstraints;
    nlohmann::json names = nlohmann::json::array();
    // `left` holds the bits not yet named. For FreezePosition | FreezeRotationY the loop writes
    // FreezePosition, clears its three axes, then finds only FreezeRotationY. This relies on
    // HasConstraint asking for all bits of a group: a match on any bit would write FreezeRotation
    // for a single frozen axis.
    RC left = value;
    for (RC flag : {RC::FreezePosition, RC::FreezeRotation, RC::FreezePositionX, RC::FreezePositionY,
                    RC::FreezePositionZ, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ}) {
        if (HasConstraint(left, flag)) {
            names.push_back(std::string(EnumName(flag)));
            // Without clearing the bits, a group's axes would be listed again after the group
            // itself.
            left = left & ~flag;
        }
    }
    out = std::move(names);
}
