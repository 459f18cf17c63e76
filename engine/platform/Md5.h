#pragma once
// The MD5 digest (OpenSSL's libcrypto), for ids that another party computes the same way, such as
// an ads SDK's test-device id. Not for anything that needs to be secret or tamper-proof.

#include <string>
#include <string_view>

namespace engine {

// The digest of `bytes` as 32 lower-case hex digits.
std::string Md5Hex(std::string_view bytes);

}  // namespace engine
