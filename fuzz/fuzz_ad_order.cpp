// The remote ad order ("ads_order"): any text read as the six lists of networks.
#include "FuzzSupport.h"
#include "toolkit/ads/AdRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    OrbToolKit::AdOrder::FromJson(std::string(fuzz::AsText(data, size)), error);
    return 0;
}
