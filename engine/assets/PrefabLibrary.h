#pragma once
// Engine-internal: the prefabs of one Runtime, read and checked once each.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/DocumentTree.h"
#include "engine/core/Runtime.h"

namespace engine::detail {

struct PrefabAsset {
    std::string name;
    std::string file;                    // as messages name it
    std::unique_ptr<Document> document;  // null while being read, and when reading failed
};

class PrefabLibrary : public RuntimeSubsystem {
public:
    // For a prefab placed in a document: a prefab that is still being read (one that would
    // contain itself) is an error.
    std::shared_ptr<const PrefabAsset> Place(std::string_view name, std::string& error);
    // For a prefab named by a field ({"asset": "Bullet"}): a prefab still being read is handed out
    // as it is (a prefab may spawn copies of itself); it is complete once its reading ends.
    std::shared_ptr<const PrefabAsset> Reference(std::string_view name, std::string& error);

    bool HasFailed(std::string_view name) const;

private:
    std::shared_ptr<PrefabAsset> Load(std::string_view name, std::string& error);
    bool IsLoading(std::string_view name) const;

    std::map<std::string, std::shared_ptr<PrefabAsset>, std::less<>> assets_;  // read, or being read
    std::map<std::string, std::string, std::less<>> failures_;
    std::vector<std::string> loading_;  // the chain of prefabs being read, outermost first
};

}  // namespace engine::detail
