#pragma once
// Engine-internal: the checking pass over a document. Every field value not checked yet is read
// into a scratch value, and each reference it holds is resolved to a node of the document (or, in
// copies of live objects, to an object outside it) and recorded for the creating pass.

#include <string>
#include <vector>

#include "engine/assets/DocumentTree.h"

namespace engine::detail {

// `externals`: the objects outside the document that {"object": n} values name (copies of live
// objects only; null otherwise).
bool LinkDocument(Document& document, const std::vector<ObjectId>* externals, std::string& error);

// The registered component type of that name; null with `error` set when it is unknown or ambiguous.
const ComponentTypeInfo* FindComponentType(std::string_view name, std::string& error);

}  // namespace engine::detail
