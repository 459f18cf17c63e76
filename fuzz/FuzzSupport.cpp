/*
 * Builds one offline engine runtime on the first call and returns that same one afterwards.
 */
#include "FuzzSupport.h"

#include <cstdlib>

namespace fuzz {

engine::Runtime& SharedRuntime() {
    static engine::Runtime* runtime = [] {
        engine::RuntimeOptions options;
        options.network = engine::RuntimeOptions::Network::Offline;
        // An empty variable counts as unset; when it has a value, assetsDir keeps its default.
        if (const char* assets = std::getenv("CATGETAWAY_ASSETS"); assets == nullptr || *assets == '\0')
            options.assetsDir = CATGETAWAY_SOURCE_DIR "/assets";
        auto* made = new engine::Runtime(options);  // lives for the process: the fuzzer never returns
        made->log().SetCaptureEnabled(false);
        return made;
    }();
    return *runtime;
}

}  // namespace fuzz
