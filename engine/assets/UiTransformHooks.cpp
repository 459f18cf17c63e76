/*
 * Keeps the single set of hooks in a function-local static, built on first use, so static
 * initialisers in other files can register in any order.
 */
#include "engine/assets/UiTransformHooks.h"

namespace engine {

namespace {
UiTransformHooks& hooks() {
    static UiTransformHooks h;
    return h;
}
}  // namespace

bool SetUiTransformHooks(UiTransformHooks newHooks) {
    hooks() = std::move(newHooks);
    return true;
}

const UiTransformHooks& GetUiTransformHooks() {
    return hooks();
}

}  // namespace engine
