#pragma once
// A fresh Runtime whose assets folder is an empty temporary folder that the test fills with
// Write(); removed with the fixture. Used by the render and audio tests.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "support/RuntimeFixture.h"

namespace testsupport {

class TempAssetsFixture : public RuntimeFixture {
protected:
    TempAssetsFixture() : RuntimeFixture(Options()) {}
    ~TempAssetsFixture() override {
        std::error_code ignored;
        std::filesystem::remove_all(runtime().assetsDir(), ignored);
    }

    // Writes assets/<relativePath> (folders are created).
    void Write(const std::string& relativePath, std::string_view content) {
        const auto file = runtime().assetsDir() / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

private:
    static engine::RuntimeOptions Options() {
        std::string pattern = (std::filesystem::temp_directory_path() / "catgetaway-assets-XXXXXX").string();
        engine::RuntimeOptions options;
        if (mkdtemp(pattern.data())) options.assetsDir = pattern;
        options.screenWidth = 1000;
        options.screenHeight = 500;
        return options;
    }
};

}  // namespace testsupport
