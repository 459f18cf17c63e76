#pragma once
// One remote-configuration pair. Keys compare exactly (case-sensitive); the value is text that the
// typed getters of OrbRemoteConfig parse on each read.

#include <string>

namespace OrbToolKit {

struct CustomRemoteConfig {
    std::string key;
    std::string value;
};

}  // namespace OrbToolKit
