// Input scripts (--input): any text parsed as a script, and a parsed one spelled out into the
// pointer and key actions the player applies.
#include "FuzzSupport.h"
#include "engine/app/InputScript.h"
#include "engine/math/Vector2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SharedRuntime();
    std::string error;
    if (const auto script = engine::InputScript::ParseText(fuzz::AsText(data, size), error))
        script->Expand({}, engine::Vector2(540, 1500));
    return 0;
}
