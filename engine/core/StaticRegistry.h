#pragma once
// Statics of the game and toolkit (ManagerUI::isWin, every `instance`) are real statics, but each
// registers how to reset itself, and every new Runtime resets them all, so that tests never leak
// state into each other. Register at namespace scope in the .cpp that defines the static:
//     ENGINE_RESET_STATIC(ManagerUI::isWin, false);
//     ENGINE_RESET_STATIC(CatMovement::instance, nullptr);

#include <functional>

namespace engine {

class StaticRegistry {
public:
    // Returns true so that it can initialise a namespace-scope constant.
    static bool Add(std::function<void()> reset);
    static void ResetAll();
};

}  // namespace engine

#define ENGINE_STATIC_CONCAT_INNER(a, b) a##b
#define ENGINE_STATIC_CONCAT(a, b) ENGINE_STATIC_CONCAT_INNER(a, b)
#define ENGINE_RESET_STATIC(variable, ...)                                                  \
    [[maybe_unused]] static const bool ENGINE_STATIC_CONCAT(engineStaticReset_, __LINE__) = \
        ::engine::StaticRegistry::Add([] { variable = __VA_ARGS__; })
