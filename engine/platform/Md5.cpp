/*
 * Hashes a byte string with OpenSSL's one-shot digest call and spells the 16 result bytes as hex
 * text, keeping no state between calls.
 */
#include "engine/platform/Md5.h"

#include <openssl/evp.h>

#include <array>
#include <cassert>

namespace engine {

std::string Md5Hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // EVP_Digest fails only when the library cannot allocate its context.
    [[maybe_unused]] const int ok =
        EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
    assert(ok == 1 && length == 16);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first, so the byte 0x3A comes out as '3' and then 'a'.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0xF];
    }
    return out;
}

}  // namespace engine
