#pragma once
// One check of web access: an HTTP GET of the first internet-check address
// (OrbCommonConfig::DomainsCheckInternet), answered true for a 2xx reply and false for anything
// else. A routine: start it on a component (or await it from one of its routines). Stopping it
// early drops the answer; the request finishes on its own and writes only into state it shares.

#include <functional>

#include "engine/core/Coroutine.h"

namespace OrbToolKit {

// Nothing to ask (an empty address list) answers false at once.
engine::Coroutine CheckFirstInternetAddress(double timeoutSeconds, std::function<void(bool)> result);

}  // namespace OrbToolKit
