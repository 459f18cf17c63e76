/*
 * Answers configuration lookups from one merged list of key and text pairs, parsing the text on
 * each typed read. Initialize builds the list from the runtime overrides and the settings asset,
 * and must run before the getters are used. InitializeRemote then declares the values final and
 * raises the completion event. Missing keys and unparsable text both give the zero value, so a
 * caller cannot tell them from a configured zero by the result alone.
 */
#include "toolkit/firebase/OrbRemoteConfig.h"

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonReading.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/StringFormat.h"
#include "toolkit/common/InternetCheck.h"
#include "toolkit/common/OrbCommonConfig.h"
#include "toolkit/common/OrbDebugLog.h"
#include "toolkit/firebase/FirebaseSettings.h"
#include "toolkit/firebase/OrbFirebase.h"

namespace OrbToolKit {

engine::Ref<OrbRemoteConfig> OrbRemoteConfig::instance;
ENGINE_RESET_STATIC(OrbRemoteConfig::instance, nullptr);

OrbRemoteConfig* OrbRemoteConfig::Instance() {
    if (!instance) instance = OrbFirebase::RemoteConfig();
    return instance.Get();
}

// ---- merge -----------------------------------------------------------------------------------

void OrbRemoteConfig::Initialize() {
    // An engaged but empty list makes a repeated call rebuild instead of append, and lets the
    // lookups inside MergeFrom run without logging the not-merged error.
    customRemoteConfigs.emplace();
    if (runtimeCustomRemoteConfigs)
        MergeFrom(*runtimeCustomRemoteConfigs, "ERROR: Runtime Remote Config Duplicate Key ");
    const FirebaseSettings* settings = OrbFirebase::Instance().firebaseSettings.get();
    if (settings) {
        // Merged second so that runtime overrides win: an override of 5 and an asset value of 3
        // for the same key leave 5.
        MergeFrom(settings->CustomRemoteConfigs, "ERROR: Editor Remote Config Duplicate Key ");
        NotificationPermissionsAndroid = settings->notificationPermissionsAndroid;
    }
}

std::optional<std::string> OrbRemoteConfig::LocalValue(const std::string& key) {
    // Reads the sources directly, so it also answers before the merge. Command-line pairs come
    // ahead of the asset, and the first match wins. Keys added through SetRuntimeCustomConfig
    // alone are not seen here.
    for (const auto& [name, value] : engine::Runtime::Current().options().settings)
        if (name == key) return value;
    std::string error;
    const auto settings = engine::Resources::TryLoad<FirebaseSettings>(FirebaseSettings::kAssetName, error);
    // The load error is not logged; an asset that cannot be loaded just means there is no local
    // value.
    if (!settings) return std::nullopt;
    for (const CustomRemoteConfig& entry : settings->CustomRemoteConfigs)
        if (entry.key == key) return entry.value;
    return std::nullopt;
}

void OrbRemoteConfig::MergeFrom(const std::vector<CustomRemoteConfig>& source, const char* duplicateMessage) {
    for (const CustomRemoteConfig& entry : source) {
        // The lookup covers everything added so far, so it catches a repeated key within one
        // source as well as across both. The earlier entry stays.
        if (FindValue(entry.key, "Initialize")) {
            LogDebug(duplicateMessage + entry.key);
            continue;
        }
        customRemoteConfigs->push_back(entry);
    }
}

void OrbRemoteConfig::InitializeRemote() {
    LogDebugGameProces("Remote Config", "Initialize");
    // There is no fetch to wait for, so the merged local values become final at once.
    SetFetchDone();
}

void OrbRemoteConfig::SetFetchDone() {
    if (isSetFetchDone) return;
    isSetFetchDone = true;
    LogDebugGameProces("Remote Config", "Fetch Done");
    // Both flags are set before the event, so a handler that checks IsFetchDone sees true, and one
    // that calls back into this method returns at the guard.
    IsFetchDone = true;
    OrbFirebase::Instance().OnRemoteFetchDoneEvent.Raise();
}

// The typed getters read only the merged list, so a pair added here reaches them at the next
// Initialize.
bool OrbRemoteConfig::SetRuntimeCustomConfig(const std::string& key, const std::string& value) {
    if (key.empty()) {
        LogDebug("[ERROR] Set Runtime Remote Config Key is Null Or Empty");
        return false;
    }
    if (!runtimeCustomRemoteConfigs) {
        runtimeCustomRemoteConfigs.emplace();
    } else {
        // The first value is kept: setting a key to 5 and then to 7 returns false the second time
        // and leaves 5.
        for (const CustomRemoteConfig& entry : *runtimeCustomRemoteConfigs) {
            if (entry.key == key) {
                LogDebug("ERROR: Set Runtime Remote Config Duplicate Key " + key);
                return false;
            }
        }
    }
    runtimeCustomRemoteConfigs->push_back({key, value});
    return true;
}

// ---- typed getters ---------------------------------------------------------------------------

const std::string* OrbRemoteConfig::FindValue(const std::string& key, const char* getter) const {
    // An unmerged list is logged as an error, while a key missing from a merged list gives null
    // silently. The returned pointer leads into the list and must not be kept across a change to
    // it.
    if (!customRemoteConfigs) {
        engine::Debug::LogError(std::string("OrbRemoteConfig: ") + getter + "(\"" + key +
                                "\") before the configuration was merged; answering the zero value");
        return nullptr;
    }
    for (const CustomRemoteConfig& entry : *customRemoteConfigs)
        if (entry.key == key) return &entry.value;
    return nullptr;
}

// Shared by the numeric and bool getters, where T{} is 0 or false. The getter and type names serve
// only the error messages. Text such as "abc" read as an integer is logged and gives 0.
template <class T, class Parse>
T OrbRemoteConfig::GetParsed(const std::string& key, const char* getter, const char* typeName,
                             Parse parse) const {
    const std::string* text = FindValue(key, getter);
    if (!text) return T{};
    std::optional<T> value = parse(*text);
    // Tests whether parsing succeeded, not the parsed value, so a configured 0 or false passes
    // through without an error.
    if (!value) {
        // A remote value can be any length; the message quotes the start of it.
        engine::Debug::LogError("OrbRemoteConfig: the value \"" + engine::TextExcerpt(*text) + "\" of \"" +
                                key + "\" is not " + typeName + "; " + getter + " answers the zero value");
        return T{};
    }
    return *value;
}

int32_t OrbRemoteConfig::GetIntCustomConfig(const std::string& key) {
    return GetParsed<int32_t>(key, "GetIntCustomConfig", "a 32-bit integer", engine::TryParseInt);
}

int64_t OrbRemoteConfig::GetLongCustomConfig(const std::string& key) {
    return GetParsed<int64_t>(key, "GetLongCustomConfig", "a 64-bit integer", engine::TryParseInt64);
}

double OrbRemoteConfig::GetDoubleCustomConfig(const std::string& key) {
    return GetParsed<double>(key, "GetDoubleCustomConfig", "a number", engine::TryParseDouble);
}

float OrbRemoteConfig::GetFloatCustomConfig(const std::string& key) {
    return GetParsed<float>(key, "GetFloatCustomConfig", "a number", engine::TryParseFloat);
}

bool OrbRemoteConfig::GetBoolCustomConfig(const std::string& key) {
    return GetParsed<bool>(key, "GetBoolCustomConfig", "true or false", engine::TryParseBool);
}

std::string OrbRemoteConfig::GetStringCustomConfig(const std::string& key) {
    const std::string* text = FindValue(key, "GetStringCustomConfig");
    // Returns a copy, so the caller's string outlives later changes to the list.
    return text ? *text : std::string();
}

// ---- internet check --------------------------------------------------------------------------

engine::Coroutine OrbRemoteConfig::CheckInternetConnection(std::function<void(bool)> syncResult) {
    // Only explains the coming result; the check below still runs, because that is where the
    // callback is handed on.
    if (OrbCommonConfig::DomainsCheckInternet.empty())
        engine::Debug::LogError(
            "OrbRemoteConfig: no internet-check address is configured; reporting no internet");
    // The callback is a by-value parameter, so the coroutine owns it until it is moved into the
    // check.
    co_await CheckFirstInternetAddress(kInternetCheckTimeoutSeconds, std::move(syncResult));
}

// ---- debug lines -----------------------------------------------------------------------------

void OrbRemoteConfig::LogDebug(const std::string& msg) {
    // Duplicate and empty-key messages pass through here, so they appear only with EnableDebug on,
    // unlike the getters' errors, which go straight to the engine log.
    if (EnableDebug) OrbDebugLog::LogDebug(msg);
}

void OrbRemoteConfig::LogDebugGameProces(const std::string& logname, const std::string& msg) {
    if (EnableDebug) OrbDebugLog::LogDebugGameProces(logname, msg);
}

void OrbRemoteConfig::LogKeyValue(const std::string& key, const std::string& value) {
    if (EnableDebug) OrbDebugLog::LogDebug(key, value);
}

}  // namespace OrbToolKit
