// The user-activity record ("OrbFirebaseUserActive" in the save data): any text read as the
// record, and a record that reads back the same after it is written.
#include <cstdlib>

#include "FuzzSupport.h"
#include "toolkit/firebase/UserActiveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto record = OrbToolKit::UserActiveData::FromJson(std::string(fuzz::AsText(data, size)), error);
    if (!record) return 0;
    const auto again = OrbToolKit::UserActiveData::FromJson(record->ToJson(), error);
    if (!again || again->UserActiveSession != record->UserActiveSession ||
        again->UserActiveDay != record->UserActiveDay ||
        !(again->LastActiveDateTime == record->LastActiveDateTime))
        std::abort();
    return 0;
}
