#pragma once
// Scenes write a body's constraints as one member name ("FreezeRotation"), a list of names
// (["FreezePositionY", "FreezeRotation"]) or the flags as a number; they are written back as a
// name when one fits and as a list otherwise.

#include "engine/assets/FieldCodec.h"
#include "engine/physics/RigidbodyConstraints.h"

template <>
struct engine::FieldCodec<engine::RigidbodyConstraints> {
    static bool Read(RigidbodyConstraints& out, const nlohmann::json& value, LoadContext& context,
                     std::string& error);
    static void Write(const RigidbodyConstraints& value, SaveContext& context, nlohmann::json& out);
};
