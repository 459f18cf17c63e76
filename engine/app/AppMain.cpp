#include "engine/app/AppMain.h"

#include <cstdio>

#include "engine/core/Core.h"

namespace engine {

// Placeholder loop until the command line lands: run a headless Runtime for two seconds.
int RunMain(int /*argc*/, char** /*argv*/) {
    RuntimeOptions options;
    options.logToTerminal = true;
    Runtime runtime(options);
    runtime.RunFor(2.0);
    return 0;
}

}  // namespace engine
