/*
 * Every way of instantiating ends in Build, which makes objects from a document, adds the suffix
 * to the root's name and places it. A prefab supplies its own loaded document, while a live object
 * is first turned into one by snapshotting and then linking it. Failures on the way are logged and
 * come back as null. MatchingComponent then lets the component form of Instantiate find its
 * counterpart in the finished copy.
 */
#include "engine/assets/Instantiate.h"

#include <optional>

#include "engine/assets/DocumentBuilder.h"
#include "engine/assets/DocumentLinker.h"
#include "engine/assets/ObjectSnapshot.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/StaticRegistry.h"

namespace engine {

namespace {

std::string gCloneSuffix = "(Clone)";
ENGINE_RESET_STATIC(gCloneSuffix, "(Clone)");

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

GameObject* Build(const detail::Document& document, Transform* parent, const std::optional<Pose>& pose,
                  const std::string& what) {
    // One batch around creation, renaming and placing: Awake sees the final name and pose.
    ConstructionBatch batch;
    std::vector<GameObject*> created;
    std::string error;
    // An empty list counts as failure even when the build reports success, because the root is
    // taken from the front of the list.
    if (!detail::BuildDocument(document, *document.root, parent, created, error) || created.empty()) {
        Debug::LogError("Instantiate: cannot create " + what + ": " + error);
        return nullptr;
    }
    GameObject* root = created.front();
    root->SetName(root->name() + gCloneSuffix);
    // Applied after parenting, so a given pose is a world pose even under a parent. Without one,
    // the root keeps the pose its document gave it.
    if (pose) root->transform()->SetPositionAndRotation(pose->position, pose->rotation);
    return root;
}

GameObject* FromPrefab(const Prefab& prefab, Transform* parent, const std::optional<Pose>& pose) {
    if (!prefab) {
        Debug::LogError(prefab.name().empty()
                            ? std::string("Instantiate: the prefab is null")
                            : "Instantiate: prefab '" + prefab.name() + "' could not be loaded");
        return nullptr;
    }
    return Build(*prefab.asset()->document, parent, pose, "prefab '" + prefab.name() + "'");
}

GameObject* Copy(GameObject* original, Transform* parent, std::optional<Pose> pose) {
    if (!original) {
        Debug::LogError("Instantiate: the original object is null");
        return nullptr;
    }
    std::vector<ObjectId> externals;
    // The snapshot fills `externals` and linking consumes it, so the order is fixed: references
    // that leave the copied hierarchy are resolved through this list.
    std::unique_ptr<detail::Document> document = detail::SnapshotObject(*original, externals);
    std::string error;
    if (!detail::LinkDocument(*document, &externals, error)) {
        Debug::LogError("Instantiate: cannot copy '" + original->name() + "': " + error);
        return nullptr;
    }
    // The copy becomes a scene root here, so the local pose alone would move it: an original at
    // local x = 1 under an unrotated, unscaled parent at x = 10 must appear at x = 11.
    if (!pose && !parent) pose = Pose{original->transform()->position(), original->transform()->rotation()};
    return Build(*document, parent, pose, "a copy of '" + original->name() + "'");
}

}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return FromPrefab(prefab, parent, std::nullopt);
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return FromPrefab(prefab, parent, Pose{position, rotation});
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
    return Copy(original, parent, std::nullopt);
}

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Copy(original, parent, Pose{position, rotation});
}

const std::string& CloneNameSuffix() {
    return gCloneSuffix;
}
void SetCloneNameSuffix(std::string suffix) {
    gCloneSuffix = std::move(suffix);
}

namespace detail {
// Rank counts the components of exactly the same dynamic type that come before `original`. For the
// second of two equal types it is 1: the first candidate lowers it to 0, the second matches. Other
// types never touch the rank, so components left out of the copy don't shift the result; if the
// type itself was left out, the result is null.
Component* MatchingComponent(GameObject* copy, const Component& original) {
    const std::type_info& type = typeid(original);
    int rank = 0;
    for (const auto& c : original.gameObject()->components()) {
        if (c.get() == &original) break;
        const Component& other = *c;
        if (typeid(other) == type) ++rank;
    }
    for (const auto& c : copy->components()) {
        const Component& candidate = *c;
        if (typeid(candidate) == type && rank-- == 0) return c.get();
    }
    return nullptr;
}
}  // namespace detail

}  // namespace engine
