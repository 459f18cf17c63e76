/*
 * Gives a test its own copy of the assets, made on construction and deleted with the object.
 * Process id and counter keep the folders of parallel tests apart.
 */
#include "StartupFixture.h"

#include <atomic>

#include <unistd.h>

namespace startuptest {

AssetsCopy::AssetsCopy() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("catgetaway-startup-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::copy(SourceAssets(), path_, std::filesystem::copy_options::recursive);
}

AssetsCopy::~AssetsCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace startuptest
