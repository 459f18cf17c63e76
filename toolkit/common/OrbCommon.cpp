/*
 * Keeps the toolkit's service object and its current verdict on internet access. Instance()
 * creates the object and its canvas on first use, and Initialize() copies the settings asset into
 * the static switches that the rest of the code reads. From then on Update() runs
 * HandleCheckInternet about once a second, which takes the verdict from the device's network state
 * or from a ConnectionManager check. Those checks answer later and may overlap, so serial numbers
 * decide which answer still counts. IsInternetAvailability() only reads the stored verdict and
 * starts no test.
 */
#include "toolkit/common/OrbCommon.h"

#include <algorithm>
#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Registration.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "toolkit/common/ConnectionManager.h"
#include "toolkit/common/OrbCommonCanvas.h"
#include "toolkit/common/OrbCommonConfig.h"
#include "toolkit/common/OrbCommonConst.h"
#include "toolkit/common/OrbDebugLog.h"

namespace OrbToolKit {

using engine::Debug;
using engine::GameObject;
using engine::Ref;

Ref<OrbCommon> OrbCommon::instance;
Ref<OrbCommonCanvas> OrbCommon::ui;
bool OrbCommon::initialized = false;
Ref<GameObject> OrbCommon::go;

ENGINE_RESET_STATIC(OrbCommon::instance, nullptr);
ENGINE_RESET_STATIC(OrbCommon::ui, nullptr);
ENGINE_RESET_STATIC(OrbCommon::initialized, false);
ENGINE_RESET_STATIC(OrbCommon::go, nullptr);

namespace {
constexpr const char* kSettingsAsset = "CommonSettingsData";
constexpr const char* kCanvasPrefab = "OrbCommonCanvas";

// A missing prefab or component leaves OrbCommon::ui null, and the service works on without its
// canvas. The canvas is a child of the service object, so it survives scene changes with it.
void CreateCanvas(GameObject* owner) {
    engine::Prefab prefab = engine::Resources::LoadPrefab(kCanvasPrefab);
    if (!prefab) return;  // the loader has logged what is wrong with the prefab
    GameObject* canvasObject = engine::Instantiate(prefab, owner->transform());
    OrbCommonCanvas* canvas = canvasObject ? canvasObject->GetComponent<OrbCommonCanvas>() : nullptr;
    if (!canvas) {
        Debug::LogError(std::string("OrbCommon: prefab '") + kCanvasPrefab +
                        "' has no OrbCommonCanvas component on its root; the loading popup and the toast "
                        "are not available");
        return;
    }
    OrbCommon::ui = canvas;
}
}  // namespace

// Answers null when there is no Runtime or it is shutting down, so that a late call does not
// create a new object during teardown. Callers have to allow for that.
OrbCommon* OrbCommon::Instance() {
    if (OrbCommon* existing = instance.Get()) return existing;
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    if (!runtime || runtime->isShuttingDown()) return nullptr;
    GameObject* object = GameObject::Create("OrbCommon");
    engine::Object::DontDestroyOnLoad(object);
    OrbCommon* common = object->AddComponent<OrbCommon>();
    // Set before the canvas is created, so that code run by the prefab which asks for Instance()
    // finds this service instead of creating a second one.
    instance = common;
    go = object;
    CreateCanvas(object);
    return common;
}

// Creates the service if needed. Null means either that there can be no service now or that its
// canvas could not be created.
OrbCommonCanvas* OrbCommon::UI() {
    if (!Instance()) return nullptr;
    return ui.Get();
}

void OrbCommon::Initialize() {
    if (initialized) return;
    LogDebugGameProces("Common", "Initialize Helper");
    // Set before loading, so a failed load is not tried again by the next call; the flag is
    // cleared when the service is destroyed.
    initialized = true;

    commonSettings = engine::Resources::Load<CommonSettings>(kSettingsAsset);
    if (!commonSettings) {
        // Without settings every switch keeps its start value: the watchdog stays off and
        // IsInternetAvailability() answers true.
        Debug::LogError("Not Found Common Setting. Go to SolPlugins > Setting!");
        return;
    }
    const CommonSettings& settings = *commonSettings;

    OrbCommonConst::EnableProductBuild = settings.EnableProductBuild;
    // A product build wins over the single switches: with EnableProductBuild true and
    // DisableAllDebugLog false in the data, the log is still disabled. Without it each switch
    // keeps its own value.
    const bool product = settings.EnableProductBuild;
    OrbCommonConst::DisableAllDebugLog = product || settings.DisableAllDebugLog;
    OrbCommonConst::DisableAllDebugMode = product || settings.DisableAllDebugMode;
    OrbCommonConst::DisableInGameDebug = product || settings.DisableInGameDebug;
    OrbCommonConst::PolicyLink = settings.PolicyLink;
    OrbCommonConst::TermOfService = settings.TermOfService;
    OrbCommonConst::PackageNameIOS = settings.PackageNameIOS;

    OrbCommonConfig::EnableNetworkReachable = settings.EnableCheckNetworkReachability;
    OrbCommonConfig::EnableInternetConnection = settings.EnableCheckInternetConnection;
    OrbCommonConfig::IntervalCheckInternetConnection = settings.IntervalCheckConnection;
    // ConnectionManager reports an empty list as CannotReachInternet, so leaving it empty would
    // make the verdict false while the watchdog tests web access.
    if (settings.DomainsCheckInternet.empty()) {
        Debug::LogWarning(std::string("OrbCommon: settings '") + kSettingsAsset +
                          "' list no address in DomainsCheckInternet; the watchdog tests " +
                          std::string(kDefaultDomainCheckInternet));
        OrbCommonConfig::DomainsCheckInternet = {std::string(kDefaultDomainCheckInternet)};
    } else {
        OrbCommonConfig::DomainsCheckInternet = settings.DomainsCheckInternet;
    }
    // The internet counts as working until a check says otherwise.
    connectionResult = ConnectionResult::Working;
}

// With the watchdog switched off nothing updates the verdict, so the answer is true whatever was
// stored last.
bool OrbCommon::IsInternetAvailability() const {
    return !OrbCommonConfig::EnableNetworkReachable || connectionResult == ConnectionResult::Working;
}

// The time is tested before this frame's share is added: counting from 0 with frames of 0.25 s,
// four updates reach 1.0 and the fifth runs the check. The remainder is dropped, so the period is
// slightly over a second.
void OrbCommon::Update() {
    if (_tickOne >= 1.0f) {
        _tickOne = 0;
        HandleCheckInternet();
    }
    _tickOne += engine::Time::deltaTime();
}

void OrbCommon::ForceCheckInternetConnection() {
    HandleCheckInternet();
}

void OrbCommon::HandleCheckInternet() {
    if (!OrbCommonConfig::EnableNetworkReachable) return;
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        // Answers still on their way were asked while the network was there: they must not
        // overwrite this.
        newestVerdictSerial_ = lastCheckSerial_;
        HandleConnectionResult(ConnectionResult::NetworkCardDisabled);
        return;
    }
    if (!OrbCommonConfig::EnableInternetConnection) {
        // The network state is all there is to go by: once the network is back, so is the
        // internet (otherwise a flight-mode spell would leave the verdict false for the whole run).
        if (connectionResult != ConnectionResult::Working) HandleConnectionResult(ConnectionResult::Working);
        return;
    }

    // While the internet works the configured interval applies, but never less than the minimum,
    // so a setting of 0 gives the minimum. After any other result the minimum alone is used, so
    // that a recovery is noticed sooner.
    const float interval =
        connectionResult == ConnectionResult::Working
            ? std::max(OrbCommonConfig::MinIntervalCheckInternetConnection,
                       static_cast<float>(OrbCommonConfig::IntervalCheckInternetConnection))
            : OrbCommonConfig::MinIntervalCheckInternetConnection;
    const float now = engine::Time::time();
    // Only the time since the last start counts, not whether that check has answered. A check lost
    // with its ConnectionManager on a scene change therefore does not block the next one.
    if (now - lastTimeCheckInternetConnection < interval) return;

    const uint64_t serial = ++lastCheckSerial_;
    // The answer can arrive after this service was destroyed; the Ref then tests false and the
    // answer is dropped.
    Ref<OrbCommon> self(this);
    ConnectionManager::Instance()->CheckConnection([self, serial](ConnectionResult result) {
        // Drops answers older than the verdict already held. If check 5 answers before check 4,
        // the newest serial becomes 5 and the answer of 4 is ignored; if 4 answers first, both are
        // taken in turn.
        if (!self || serial <= self->newestVerdictSerial_) return;
        self->newestVerdictSerial_ = serial;
        self->HandleConnectionResult(result);
    });
    // Measured from the start of the check, so a slow answer does not push the next check back.
    lastTimeCheckInternetConnection = now;
}

void OrbCommon::HandleConnectionResult(ConnectionResult result) {
    LogDebug("==> Handle Connection Result " + std::string(engine::EnumName(result)));
    connectionResult = result;
}

void OrbCommon::LogDebug(std::string_view msg) {
    if (OrbCommonConst::DisableAllDebugLog) return;
    Debug::Log("[SolCommon] " + std::string(msg));
}

void OrbCommon::LogDebugGameProces(std::string_view logname, std::string_view msg) {
    OrbDebugLog::LogDebugGameProces(logname, msg);  // silent while DisableAllDebugLog is set
}

// Only the registered service clears the shared state; clearing initialized lets Initialize() load
// the settings again for its successor.
void OrbCommon::OnDestroy() {
    // A service created again later starts afresh, settings included.
    if (instance.Get() != this) return;
    instance = nullptr;
    ui = nullptr;
    go = nullptr;
    initialized = false;
}

ENGINE_REGISTER_COMPONENT(OrbCommon) {
    r.Field("connectionResult", &OrbCommon::connectionResult)
        .Field("lastTimeCheckInternetConnection", &OrbCommon::lastTimeCheckInternetConnection)
        .Method("Initialize", &OrbCommon::Initialize)
        .Method("ForceCheckInternetConnection", &OrbCommon::ForceCheckInternetConnection);
}

}  // namespace OrbToolKit
