/*
 * Turns C++ type names into readable text: one function cuts the namespaces off a spelled name,
 * the others demangle a type's runtime name through the C++ ABI.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine::detail {

std::string UnqualifiedTypeName(std::string_view spelled) {
    // The last "::" outside template arguments.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < spelled.size(); ++i) {
        const char c = spelled[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        // Separators inside template arguments are passed over, so "game::Pool<game::Bullet>" is
        // cut at index 6, just after the first "::".
        if (depth == 0 && c == ':' && i + 1 < spelled.size() && spelled[i + 1] == ':') start = i + 2;
    }
    std::string_view name = spelled.substr(start);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return std::string(name);
}

std::string ReadableTypeName(const std::type_info& type) {
    return ReadableTypeName(std::type_index(type));
}

std::string ReadableTypeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // A failed demangling falls back to the raw name. The text is copied here because the buffer,
    // which __cxa_demangle allocates with malloc, is freed next.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Types of anonymous namespaces read "(anonymous namespace)::Probe": keep the readable part.
    const std::string anonymous = "(anonymous namespace)::";
    for (size_t at; (at = name.find(anonymous)) != std::string::npos;)
        name.erase(at, anonymous.size());
    return name;
}

}  // namespace engine::detail
