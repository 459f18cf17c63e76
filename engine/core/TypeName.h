#pragma once
// Type names for messages and for the names types register under.

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace engine::detail {

// The name without its namespaces: "game::Pool<game::Bullet>" -> "Pool<game::Bullet>".
std::string UnqualifiedTypeName(std::string_view spelled);
// The readable (demangled) C++ name of a type, for messages.
std::string ReadableTypeName(const std::type_info& type);
std::string ReadableTypeName(std::type_index type);

}  // namespace engine::detail
