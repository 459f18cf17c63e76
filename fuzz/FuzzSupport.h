#pragma once
// What every fuzz target shares: one headless Runtime on the shipped assets (so scenes can place
// the real prefabs and components resolve), made on the first input and kept for the run, with
// nothing logged anywhere — the fuzzer looks for crashes, hangs and sanitizer reports, not messages.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Runtime.h"

namespace fuzz {

engine::Runtime& SharedRuntime();

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
