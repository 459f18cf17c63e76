#pragma once
// OrbCommon: the toolkit's common service on the persistent object "OrbCommon". It loads the
// common settings (Initialize), publishes the toolkit-wide switches (OrbCommonConst) and runs the
// internet watchdog, whose verdict every toolkit part reads through IsInternetAvailability().
// It also owns the shared overlay canvas with the loading popup and the no-video toast (UI()).
//
// The service is created on first use (Instance() or UI()) and lives until the Runtime ends.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "toolkit/common/CommonSettings.h"
#include "toolkit/common/ConnectionResult.h"

namespace OrbToolKit {

class OrbCommonCanvas;

class OrbCommon : public engine::Component {
public:
    static engine::Ref<OrbCommon> instance;
    static engine::Ref<OrbCommonCanvas> ui;
    static bool initialized;
    static engine::Ref<engine::GameObject> go;

    // The loaded settings; null before Initialize and when the asset is missing or malformed.
    std::shared_ptr<const CommonSettings> commonSettings;
    ConnectionResult connectionResult = ConnectionResult::Working;
    // Game time of the last HTTP test.
    float lastTimeCheckInternetConnection = 0;
    // Game time gathered towards the next one-second watchdog tick.
    float _tickOne = 0;

    // The service, created on first access. The pointer is valid for the current call; it is null
    // only while the Runtime shuts down (no service is created then).
    static OrbCommon* Instance();
    // The overlay canvas (creating the service if needed); null while the Runtime shuts down and
    // when the prefab "OrbCommonCanvas" is missing or has no OrbCommonCanvas on its root (an error
    // line said why when the service was created).
    static OrbCommonCanvas* UI();

    // Loads the settings and starts the watchdog. Only the first call does anything.
    void Initialize();
    // False only while the watchdog runs and its last verdict is not Working.
    bool IsInternetAvailability() const;
    // Runs the watchdog's check now instead of at the next one-second tick.
    void ForceCheckInternetConnection();
    void HandleCheckInternet();
    void HandleConnectionResult(ConnectionResult result);

    // "[SolCommon] " + msg, unless OrbCommonConst::DisableAllDebugLog is set.
    static void LogDebug(std::string_view msg);
    // OrbDebugLog::LogDebugGameProces, unless OrbCommonConst::DisableAllDebugLog is set.
    static void LogDebugGameProces(std::string_view logname, std::string_view msg);

    void Update() override;
    void OnDestroy() override;

private:
    // Every check started gets a serial number. A result older than the newest verdict is stale
    // (asked before the device went offline, or overtaken by a later check) and is dropped, so
    // results arriving out of order never overwrite a fresher one.
    uint64_t lastCheckSerial_ = 0;
    uint64_t newestVerdictSerial_ = 0;
};

}  // namespace OrbToolKit
