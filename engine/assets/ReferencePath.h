#pragma once
// Engine-internal: reference values and the paths in them.
//
// A path names an object of the document it is written in. It starts at the document's root
// (a scene: its first part names a root object; a prefab: the prefab's root object, which "/"
// names itself), or at the object that owns the field when it begins with "." or "..". Parts are
// separated by "/": a child's name, "#n" for the child at index n, "." (stay) and ".." (parent).

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/DocumentTree.h"

namespace engine::detail {

struct ReferenceSpec {
    std::string path;
    std::string component;           // optional registered type name
    int index = 0;                   // the n-th matching component
    std::optional<size_t> external;  // {"object": n}: an object outside the document (copies only)
};

// Parses {"ref": "path", "component": "T", "index": n}. False with `error` otherwise.
bool ParseReference(const nlohmann::json& value, ReferenceSpec& reference, std::string& error);

// The node `path` names, or null with `error` set.
const DocumentNode* ResolvePath(std::string_view path, const DocumentNode& scope, const DocumentNode& owner,
                                std::string& error);

}  // namespace engine::detail
