/*
 * Checks reference values and follows their paths through a tree of DocumentNodes. ParseReference
 * splits the JSON into a ReferenceSpec, and ResolvePath walks a path one part at a time to a node.
 * Both report a problem in the error string and leave the tree unchanged.
 */
#include "engine/assets/ReferencePath.h"

#include <charconv>

#include "engine/assets/FieldCodec.h"

namespace engine::detail {

namespace {
constexpr const char* kReferenceShape =
    "expected a reference like {\"ref\": \"Path/To/Object\"} or null, got ";

std::optional<size_t> ParseIndex(std::string_view digits) {
    size_t index = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // from_chars stops at the first character that is no digit, so the end test is what refuses
    // "1x". "-1", an empty text and a number too large for size_t give nullopt as well.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return index;
}

std::string Quoted(const DocumentNode& node) {
    return node.isSceneRoot ? std::string("the scene") : "'" + NodePath(node) + "'";
}
}  // namespace

// The reference may be partly filled when this returns false.
bool ParseReference(const nlohmann::json& value, ReferenceSpec& reference, std::string& error) {
    if (!value.is_object()) {
        error = kReferenceShape + codec::Describe(value);
        return false;
    }
    bool hasTarget = false;
    for (const auto& [key, item] : value.items()) {
        if (key == "ref" && item.is_string()) {
            reference.path = item.get<std::string>();
            hasTarget = true;
        } else if (key == "object" && item.is_number_integer() && item.get<long long>() >= 0) {
            reference.external = item.get<size_t>();
            hasTarget = true;
        } else if (key == "component" && item.is_string()) {
            reference.component = item.get<std::string>();
        } else if (key == "index" && item.is_number_integer() && item.get<long long>() >= 0 &&
                   item.get<long long>() <= 1000000) {
            // The upper limit in the condition keeps the value within an int.
            reference.index = item.get<int>();
        } else {
            // An unknown key lands here, and so does a known key with a value of the wrong type,
            // so a misspelt key is an error and is not ignored.
            error = kReferenceShape + codec::Describe(value);
            return false;
        }
    }
    // {"component": "T"} alone gets this far but names no object.
    if (!hasTarget) {
        error = kReferenceShape + codec::Describe(value);
        return false;
    }
    return true;
}

const DocumentNode* ResolvePath(std::string_view path, const DocumentNode& scope, const DocumentNode& owner,
                                std::string& error) {
    if (path.empty()) {
        error = "the reference path is empty";
        return nullptr;
    }
    if (path == "/") {
        if (scope.isSceneRoot) {
            error = "'/' names the root object of a prefab; a scene has several roots, name one";
            return nullptr;
        }
        return &scope;
    }
    // Only a whole first part of "." or ".." makes a path relative; ".hidden" is an ordinary child
    // name looked up from the scope.
    const bool relative = path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
    const DocumentNode* node = relative ? &owner : &scope;
    std::string_view rest = path;
    // Each round handles one part and moves node. For an owner Tank/Gun, "../Wheel" starts at Gun,
    // goes up to Tank and then down to its child Wheel.
    while (true) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        // Catches "/a", "a//b" and also "a/", where the text left after the last slash is empty.
        if (part.empty()) {
            error = "path '" + std::string(path) + "' has an empty part";
            return nullptr;
        }
        if (part == "..") {
            // The scope is a ceiling even if its node has a parent, so a path written in a prefab
            // cannot climb out of it.
            if (node == &scope || !node->parent) {
                error = "path '" + std::string(path) + "' leaves the " +
                        (scope.isSceneRoot ? std::string("scene") : "prefab '" + NodePath(scope) + "'");
                return nullptr;
            }
            node = node->parent;
        } else if (part != ".") {
            const DocumentNode* found = nullptr;
            // A part beginning with '#' is taken as an index, so a child whose own name begins
            // with '#' can be reached only by position.
            if (part.front() == '#') {
                std::optional<size_t> index = ParseIndex(part.substr(1));
                if (!index) {
                    error =
                        "path '" + std::string(path) + "': '" + std::string(part) + "' is not a child index";
                    return nullptr;
                }
                if (*index >= node->children.size()) {
                    error = "path '" + std::string(path) + "': " + Quoted(*node) + " has no child " +
                            std::string(part) + " (it has " + std::to_string(node->children.size()) + ")";
                    return nullptr;
                }
                found = node->children[*index].get();
            } else {
                // The search goes on after the first match so that a name shared by several
                // children is refused and not settled by order.
                int matches = 0;
                for (const auto& child : node->children) {
                    if (child->name != part) continue;
                    if (!found) found = child.get();
                    ++matches;
                }
                if (!found) {
                    error = "path '" + std::string(path) + "': " + Quoted(*node) + " has no child named '" +
                            std::string(part) + "'";
                    return nullptr;
                }
                if (matches > 1) {
                    error = "path '" + std::string(path) + "' is ambiguous: " + std::to_string(matches) +
                            " children of " + Quoted(*node) + " are named '" + std::string(part) +
                            "'; use '#index'";
                    return nullptr;
                }
            }
            node = found;
        }
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    // Climbing with ".." can end on the scene's own node, which is no object a reference could
    // point to.
    if (node->isSceneRoot) {
        error = "path '" + std::string(path) + "' names the scene, not an object";
        return nullptr;
    }
    return node;
}

}  // namespace engine::detail
