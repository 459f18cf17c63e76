/*
 * Gives a test an installation of its own: a temporary root with a data folder path and a copy of
 * the test assets, and an engine Runtime started on them. The constructor ends in Restart, so a
 * test body begins with a live Runtime; a later Restart replaces it while the folders stay, which
 * lets stored state reach a second start. InitializeAndComplete then brings the toolkit up and
 * attaches the recorder that tests read.
 */
#include "FirebaseTestSupport.h"

#include <cstdlib>
#include <fstream>

#include "engine/platform/WallClock.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"

namespace firebasetest {

std::vector<std::string> RecordingBackend::Names() const {
    std::vector<std::string> names;
    for (const Event& e : events)
        names.push_back(e.name);
    return names;
}

engine::DateTime Local(const std::string& iso8601) {
    std::optional<engine::DateTime> parsed = engine::DateTime::ParseIso8601(iso8601);
    EXPECT_TRUE(parsed) << iso8601;
    return parsed.value_or(engine::DateTime{});
}

FirebaseFixture::FirebaseFixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "firebase-test-XXXXXX").string();
    // mkdtemp replaces the X's inside the string, so pattern names the real folder only after this
    // call.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
    root_ = pattern;
    dataDir_ = root_ / "data";
    assetsDir_ = root_ / "assets";
    std::filesystem::copy(std::filesystem::path(CATGETAWAY_SOURCE_DIR) / "tests/toolkit/firebase/data",
                          assetsDir_, std::filesystem::copy_options::recursive);
    std::ifstream in(assetsDir_ / "settings/FirebaseSettingsData.json");
    settingsFields_ = nlohmann::json::parse(in)["fields"];
    options.dataDir = dataDir_;
    options.assetsDir = assetsDir_;
    Restart();
}

FirebaseFixture::~FirebaseFixture() {
    // The Runtime goes before the folders it runs on; the error_code overload keeps a failed
    // removal from throwing out of the destructor.
    runtime_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void FirebaseFixture::Restart() {
    // Destroys the old Runtime first; assigning the new one directly would have both alive on the
    // same folders.
    runtime_.reset();
    runtime_ = std::make_unique<engine::Runtime>(options);
}

void FirebaseFixture::SetSettingsFields(const nlohmann::json& fields) {
    // Merges by key: fields not named here keep their earlier values.
    for (const auto& [key, value] : fields.items())
        settingsFields_[key] = value;
    std::ofstream out(assetsDir_ / "settings/FirebaseSettingsData.json", std::ios::trunc);
    out << nlohmann::json{{"type", "FirebaseSettingsData"}, {"fields", settingsFields_}}.dump(2);
}

void FirebaseFixture::RemoveSettings() {
    std::filesystem::remove(assetsDir_ / "settings/FirebaseSettingsData.json");
}

void FirebaseFixture::Initialize(const std::string& localNow) {
    engine::WallClock::Set(Local(localNow));
    OrbToolKit::OrbFirebase::Instance().Initialize();
}

RecordingBackend& FirebaseFixture::InitializeAndComplete(const std::string& localNow) {
    Initialize(localNow);
    RunFor(2.1);
    recorder_ = std::make_shared<RecordingBackend>();
    OrbToolKit::OrbAnalytics* analytics = OrbToolKit::OrbAnalytics::Instance();
    EXPECT_NE(analytics, nullptr);
    if (analytics) analytics->SetBackend(recorder_);
    return *recorder_;
}

std::vector<std::string> FirebaseFixture::LinesSince(size_t from) {
    std::vector<std::string> lines;
    const auto& captured = log().Captured();
    for (size_t i = from; i < captured.size(); ++i)
        lines.push_back(captured[i].text);
    return lines;
}

}  // namespace firebasetest
