// Animator controllers: any text read as assets/animators/*.json.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/JsonReading.h"

// Text that is not JSON ends the run early, so FromJson sees parsed documents only. Its result and
// error text are dropped, because rejecting a bad controller is a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SharedRuntime();
    nlohmann::json json;
    std::string error;
    if (!engine::ParseJson(fuzz::AsText(data, size), json, error)) return 0;
    const engine::AssetContext context{"Fuzz", "animators/Fuzz.json"};
    engine::AnimatorController::FromJson(json, context, error);
    return 0;
}
