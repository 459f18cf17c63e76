#pragma once
// Methods that can be called by name on a component (SendMessage, animation events, editor-bound
// events). Component types register theirs once (the asset registry does it for registered types).

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Component;

class MessageRegistry {
public:
    using Handler = std::function<void(Component&)>;
    static void Register(std::type_index type, std::string name, Handler handler);
    // Also looks in the registered base types of `type` (see RegisterBase).
    static const Handler* Find(std::type_index type, std::string_view name);
    static void RegisterBase(std::type_index type, std::type_index base);
};

}  // namespace engine
