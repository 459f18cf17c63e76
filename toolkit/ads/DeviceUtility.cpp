#include "toolkit/ads/DeviceUtility.h"

#include <cctype>

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Md5.h"

namespace OrbToolKit {

namespace {

constexpr uint8_t kReplacement = '?';

// The length of the UTF-8 sequence that starts with `lead` and the code point's first bits; 0 for
// a byte that cannot start one.
int SequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

std::string DeviceUtility::GetAndroidId() {
    return engine::AndroidBridge::secureAndroidId();
}

std::vector<uint8_t> DeviceUtility::GetASCIIBytes(std::string_view str) {
    std::vector<uint8_t> bytes;
    bytes.reserve(str.size());
    size_t i = 0;
    while (i < str.size()) {
        const auto lead = static_cast<uint8_t>(str[i]);
        const int length = SequenceLength(lead);
        bool valid = length > 0 && i + length <= str.size();
        for (int k = 1; valid && k < length; ++k)
            valid = (static_cast<uint8_t>(str[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            bytes.push_back(kReplacement);
            ++i;
            continue;
        }
        if (length == 1) {
            bytes.push_back(lead);
        } else {
            // A character beyond the Basic Multilingual Plane is a surrogate pair on the phone.
            bytes.push_back(kReplacement);
            if (length == 4) bytes.push_back(kReplacement);
        }
        i += length;
    }
    return bytes;
}

std::string DeviceUtility::CalculateMD5Hash(const std::vector<uint8_t>& bytes) {
    return engine::Md5Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string DeviceUtility::CalculateMD5Hash(std::string_view text) {
    return CalculateMD5Hash(GetASCIIBytes(text));
}

std::string DeviceUtility::GetTestDeviceId() {
    std::string id = CalculateMD5Hash(GetAndroidId());
    for (char& c : id)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

}  // namespace OrbToolKit
