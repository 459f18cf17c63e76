#pragma once
// Probe components and settings records for the assets tests: one field of every kind the loader
// supports, and a record of what Awake saw.

#include <string>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/assets/PersistentEvent.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Core.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Color.h"

namespace assetstest {

enum class ProbeMode { incremental = 0, yoyo = 1, lookAround = 2 };
ENGINE_ENUM(ProbeMode, incremental, yoyo, lookAround)

class TestProbe : public engine::Component {
public:
    int count = 0;
    float speed = 1;
    bool flag = false;
    std::string label;
    ProbeMode mode = ProbeMode::incremental;
    engine::Vector3 offset;
    engine::Quaternion turn;
    engine::Color tint;
    engine::LayerMask mask;
    std::vector<int> numbers;
    engine::Ref<engine::GameObject> target;
    engine::Ref<TestProbe> peer;
    engine::Ref<engine::Transform> point;
    std::vector<engine::Ref<engine::GameObject>> list;
    engine::Prefab bullet;
    engine::PersistentEvent onHit;

    // What the fields and references said when Awake ran.
    std::string seenInAwake;
    int pings = 0;

    void Awake() override;
    void Ping() { ++pings; }
    // The fields and references as one line, to compare what Awake saw with the final state.
    std::string Describe() const;
};

// A base and a derived type, to check inherited fields and references typed by a base.
class ProbeBase : public engine::Component {
public:
    int baseValue = 0;
};

class DerivedProbe : public ProbeBase {
public:
    int ownValue = 0;
    engine::Ref<ProbeBase> sibling;
};

struct ProbeSlot {
    int id = 0;
    std::string label;
};

struct ProbeSettings {
    std::string appName = "unset";
    int retries = 0;
    ProbeMode mode = ProbeMode::incremental;
    engine::Prefab bullet;
    std::vector<ProbeSlot> slots;
    bool verbose = true;  // never written in the test asset: keeps its default
};

// Names of the objects of every Awake, in the order they ran.
std::vector<std::string>& AwakeOrder();

}  // namespace assetstest
