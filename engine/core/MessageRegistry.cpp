/*
 * Finds message handlers by component type and name in process-wide tables: a type's own handlers
 * win, then its registered bases are searched depth first in registration order.
 */
#include "engine/core/MessageRegistry.h"

#include <map>
#include <vector>

namespace engine {

namespace {
struct Tables {
    // std::less<> lets Find search with a string_view without building a std::string.
    std::map<std::type_index, std::map<std::string, MessageRegistry::Handler, std::less<>>> handlers;
    std::map<std::type_index, std::vector<std::type_index>> bases;
};
Tables& tables() {
    // Built on first use, so registration during static initialisation works.
    static Tables t;
    return t;
}
}  // namespace

void MessageRegistry::Register(std::type_index type, std::string name, Handler handler) {
    tables().handlers[type][std::move(name)] = std::move(handler);
}

void MessageRegistry::RegisterBase(std::type_index type, std::type_index base) {
    tables().bases[type].push_back(base);
}

const MessageRegistry::Handler* MessageRegistry::Find(std::type_index type, std::string_view name) {
    auto& t = tables();
    auto it = t.handlers.find(type);
    if (it != t.handlers.end()) {
        auto h = it->second.find(name);
        if (h != it->second.end()) return &h->second;
    }
    auto b = t.bases.find(type);
    if (b != t.bases.end()) {
        for (const auto& base : b->second)
            if (const Handler* h = Find(base, name)) return h;
    }
    return nullptr;
}

}  // namespace engine
