// Settings assets: registered records loaded by name, cached per Runtime, refused with a message.
#include <gtest/gtest.h>

#include "AssetsFixture.h"
#include "engine/assets/Resources.h"

namespace assetstest {
namespace {

using namespace engine;

// Loads ProbeSettings records by name through Resources and checks the returned pointer, the
// fields and the logged text. A record that loads is kept and handed out again, while a refused
// one gives null and a single log message. Load is not told which Runtime to use, so the one
// current at the call decides which cache answers.
class SettingsAssetTest : public AssetsFixture {};

TEST_F(SettingsAssetTest, LoadsFieldsNestedRecordsAndPrefabsOnce) {
    std::shared_ptr<const ProbeSettings> settings = Resources::Load<ProbeSettings>("ProbeSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->appName, "Cat Getaway");
    EXPECT_EQ(settings->retries, 3);
    EXPECT_EQ(settings->mode, ProbeMode::yoyo);
    EXPECT_TRUE(settings->bullet);
    EXPECT_EQ(settings->bullet.name(), "Bullet");
    ASSERT_EQ(settings->slots.size(), 2u);
    EXPECT_EQ(settings->slots[1].id, 2);
    EXPECT_EQ(settings->slots[1].label, "second");
    EXPECT_TRUE(settings->verbose);  // not in the file: the default stays
    // Comparing two shared_ptr compares addresses, so an equal record read a second time would
    // fail here.
    EXPECT_EQ(Resources::Load<ProbeSettings>("ProbeSettings"), settings);
}

TEST_F(SettingsAssetTest, ACacheBelongsToOneRuntime) {
    std::shared_ptr<const ProbeSettings> first = Resources::Load<ProbeSettings>("ProbeSettings");
    RuntimeOptions options;
    options.assetsDir = runtime().assetsDir();
    // From here on Load answers from the cache of `other`. `first` is still held, so its address
    // cannot be reused and a different pointer means a separately loaded record.
    Runtime other(options);
    std::shared_ptr<const ProbeSettings> second = Resources::Load<ProbeSettings>("ProbeSettings");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
}

TEST_F(SettingsAssetTest, BadAssetsAreRefusedOnceWithWhatIsWrong) {
    struct Bad {
        const char* name;
        const char* message;
    };
    const Bad cases[] = {
        {"Missing",
         "Resources: cannot load settings asset 'Missing': assets/settings/Missing.json: file not found"},
        {"WrongType",
         "Resources: cannot load settings asset 'WrongType': assets/settings/WrongType.json: the asset is a "
         "\"SomethingElse\", expected \"ProbeSettings\""},
        {"TypoField",
         "Resources: cannot load settings asset 'TypoField': assets/settings/TypoField.json: field 'retrys': "
         "no such "
         "field (fields: appName, retries, mode, bullet, slots, verbose)"},
    };
    for (const Bad& bad : cases) {
        EXPECT_EQ(Resources::Load<ProbeSettings>(bad.name), nullptr);
        // The repeated attempt gives null again but logs nothing more, which keeps the count below
        // at 1.
        EXPECT_EQ(Resources::Load<ProbeSettings>(bad.name), nullptr);
        EXPECT_EQ(log().Count(AssetPaths(bad.message)), 1) << bad.name;
    }
    // TryLoad hands the message back through `error`, even for a name that Load has already
    // refused.
    std::string error;
    EXPECT_EQ(Resources::TryLoad<ProbeSettings>("WrongType", error), nullptr);
    EXPECT_NE(error.find("expected \"ProbeSettings\""), std::string::npos) << error;
}

}  // namespace
}  // namespace assetstest
