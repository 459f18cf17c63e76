#pragma once
// DeviceUtility: the device's test id as the mobile ads SDK computes it, the upper-case MD5 of the
// secure Android id. A developer registers that id with the SDK to get test ads on their phone.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace OrbToolKit {

class DeviceUtility {
public:
    // The secure Android id (Settings.Secure.ANDROID_ID) through the engine's Android bridge.
    static std::string GetAndroidId();
    // One byte per character of the UTF-8 text `str`: characters from 128 up become '?' (63), as
    // do bytes that are not valid UTF-8; a character beyond U+FFFF, two UTF-16 units on the
    // phone, becomes two.
    static std::vector<uint8_t> GetASCIIBytes(std::string_view str);
    // The MD5 digest as 32 lower-case hex digits.
    static std::string CalculateMD5Hash(const std::vector<uint8_t>& bytes);
    static std::string CalculateMD5Hash(std::string_view text);
    // The MD5 of the Android id, in upper case.
    static std::string GetTestDeviceId();
};

}  // namespace OrbToolKit
