// The device's test id: MD5 digests against known values, the text-to-bytes rule the phone's
// ASCII encoding follows, and the upper-case id made from the Android id.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RuntimeFixture.h"
#include "toolkit/ads/CustomAdmob.h"
#include "toolkit/ads/DeviceUtility.h"

namespace {

using OrbToolKit::DeviceUtility;

// Each row pairs a text with its full lower-case digest, and the empty text has a row of its own
// because it must give a real digest and not an empty result.
TEST(DeviceUtilityTest, Md5OfKnownTexts) {
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"9774d56d682e549c", "cf95dc53f383f9a836fd749f3ef439cd"},
        // Characters outside ASCII are hashed as '?'.
        {"caf\xC3\xA9", "333027b148fc48b3494f9b895f9c857a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceUtility::CalculateMD5Hash(std::string_view(c.text)), c.digest)
            << '"' << c.text << '"';
}

// The number of question marks follows UTF-16 units for well-formed text and single bytes for
// malformed text. A three-byte character gives one, a four-byte character gives two, and the cut
// sequence E2 82 gives one for each of its two bytes. 0x7F is the last value kept as it is.
TEST(DeviceUtilityTest, AsciiBytesReplaceEveryCharacterFrom128Up) {
    const struct {
        const char* name;
        // Some literals below are split in two because a hex escape takes in every hex digit after
        // it: \xAC followed directly by 5 would be read as one escape.
        std::string text;
        std::string bytes;
    } cases[] = {
        {"ascii", "a-Z 0~\x7F", "a-Z 0~\x7F"},
        {"two-byte character", "caf\xC3\xA9", "caf?"},
        {"three-byte character",
         "\xE2\x82\xAC"
         "5",
         "?5"},
        {"beyond the basic plane: two units", "\xF0\x9F\x90\xB1", "??"},
        {"a stray continuation byte",
         "a\x80"
         "b",
         "a?b"},
        {"a cut sequence at the end", "a\xE2\x82", "a??"},
        {"an overlong lead byte", "\xC0\xAF", "??"},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = DeviceUtility::GetASCIIBytes(c.text);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << c.name;
    }
}

class TestDeviceIdTest : public testsupport::RuntimeFixture {};

TEST_F(TestDeviceIdTest, IsTheUpperCaseMd5OfTheAndroidId) {
    // The file ends in a newline and the id must come back without it, or the digest would be that
    // of another text. The temporary stream closes at the end of the statement, so the file is
    // complete before it is read.
    std::ofstream(runtime().dataDir() / "android_id") << "9774d56d682e549c\n";
    EXPECT_EQ(DeviceUtility::GetAndroidId(), "9774d56d682e549c");
    EXPECT_EQ(DeviceUtility::GetTestDeviceId(), "CF0695687E0ECF2F10190D24F86D0D39");

    engine::GameObject* owner = engine::GameObject::Create("Ads");
    auto* admob = owner->AddComponent<OrbToolKit::CustomAdmob>();
    EXPECT_EQ(admob->GetDeviceID(true), "CF0695687E0ECF2F10190D24F86D0D39");
    EXPECT_EQ(admob->GetDeviceID(false), "");
}

}  // namespace
