#pragma once
// Maps a toolkit event name to the attribution service's event tokens (FirebaseSettings'
// CustomAdjustEvents list; a settings record).

#include <string>
#include <utility>

namespace OrbToolKit {

struct CustomAdjustEvent {
    std::string eventName;
    std::string androidToken;
    std::string iosToken;

    CustomAdjustEvent() = default;
    CustomAdjustEvent(std::string eventName, std::string androidToken, std::string iosToken)
        : eventName(std::move(eventName)),
          androidToken(std::move(androidToken)),
          iosToken(std::move(iosToken)) {}
};

}  // namespace OrbToolKit
