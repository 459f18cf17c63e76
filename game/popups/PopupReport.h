#pragma once
// The popups' part of the run report (--report): "popups.age", "popups.internet",
// "popups.notice" and "popups.rate", each true while that popup is showing. Every popup calls
// Watch() when it is created; the first call in a Runtime subscribes the report, which then asks
// the live popups whenever it is read.

namespace game {

class PopupReport {
public:
    static void Watch();
};

}  // namespace game
