#pragma once
// A Runtime whose assets folder is a fresh copy of tests/engine/assets/data, so that a test can
// add or break files without touching the source tree. The copy is a folder named "assets" (inside
// a temporary one), so messages name its files ".../assets/scenes/Case.json".

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "AssetProbe.h"
#include "support/RuntimeFixture.h"

namespace assetstest {

class AssetsFixture : public testsupport::RuntimeFixture {
protected:
    AssetsFixture() : RuntimeFixture(OptionsWithAssets(CopyTestAssets())) { AwakeOrder().clear(); }
    ~AssetsFixture() override { std::filesystem::remove_all(runtime().assetsDir().parent_path()); }

    // Writes `text` to assets/<relative> (e.g. "scenes/Broken.json").
    void WriteAsset(const std::string& relative, const std::string& text) {
        std::filesystem::path file = runtime().assetsDir() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

private:
    static std::filesystem::path CopyTestAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "catgetaway-assets-XXXXXX").string();
        std::filesystem::path dir = std::filesystem::path(mkdtemp(pattern.data())) / "assets";
        std::filesystem::copy(std::filesystem::path(CATGETAWAY_SOURCE_DIR) / "tests/engine/assets/data", dir,
                              std::filesystem::copy_options::recursive);
        return dir;
    }
    static engine::RuntimeOptions OptionsWithAssets(std::filesystem::path dir) {
        engine::RuntimeOptions options;
        options.assetsDir = std::move(dir);
        return options;
    }
};

}  // namespace assetstest
