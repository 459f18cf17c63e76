/*
 * Turns a probe's fields into one line of text and ties the probe types to the names that asset
 * files use for them. When a TestProbe wakes it stores that line in seenInAwake and adds its name
 * to the shared AwakeOrder() list. A test can then call Describe() again and compare the two lines
 * to see whether everything was already in place at Awake.
 */
#include "AssetProbe.h"

#include <sstream>

#include "engine/assets/Registration.h"

namespace assetstest {

using namespace engine;

// The list lives as long as the process, so names pile up over scenes and tests until someone
// clears it; AssetsFixture does so in its constructor.
std::vector<std::string>& AwakeOrder() {
    static std::vector<std::string> order;
    return order;
}

void TestProbe::Awake() {
    seenInAwake = Describe();
    AwakeOrder().push_back(name());
}

std::string TestProbe::Describe() const {
    std::ostringstream out;
    // Anything that is not a GameObject is cast to Component unchecked, so pass only those two
    // kinds. A component is shown by the name of its object.
    auto nameOf = [](const Object* o) -> std::string {
        if (!o) return "null";
        if (auto* go = dynamic_cast<const GameObject*>(o)) return go->name();
        return static_cast<const Component*>(o)->gameObject()->name();
    };
    out << "count=" << count << " speed=" << speed << " flag=" << flag << " label=" << label
        << " mode=" << EnumName(mode) << " offset=" << offset.x << "," << offset.y << "," << offset.z
        << " mask=" << mask.value << " numbers=" << numbers.size() << " target=" << nameOf(target.Get())
        << " peer=" << nameOf(peer.Get()) << " point=" << nameOf(point.Get()) << " list=";
    // Each entry ends in ";", so an empty list prints nothing and a null entry prints "null;".
    for (const auto& item : list)
        out << nameOf(item.Get()) << ";";
    out << " bullet=" << bullet.name() << " calls=" << onHit.GetPersistentEventCount();
    return out.str();
}

ENGINE_REGISTER_COMPONENT(TestProbe) {
    // The "no such field" message lists fields in this order, and DocumentErrorsTest expects it to
    // begin with count, speed.
    r.Field("count", &TestProbe::count)
        .Field("speed", &TestProbe::speed)
        .Field("flag", &TestProbe::flag)
        .Field("label", &TestProbe::label)
        .Field("mode", &TestProbe::mode)
        .Field("offset", &TestProbe::offset)
        .Field("turn", &TestProbe::turn)
        .Field("tint", &TestProbe::tint)
        .Field("mask", &TestProbe::mask)
        .Field("numbers", &TestProbe::numbers)
        .Field("target", &TestProbe::target)
        .Field("peer", &TestProbe::peer)
        .Field("point", &TestProbe::point)
        .Field("list", &TestProbe::list)
        .Field("bullet", &TestProbe::bullet)
        .Field("onHit", &TestProbe::onHit)
        .Method("Ping", &TestProbe::Ping);
}

ENGINE_REGISTER_COMPONENT(ProbeBase) {
    r.Field("baseValue", &ProbeBase::baseValue);
}

ENGINE_REGISTER_COMPONENT(DerivedProbe) {
    // Base<ProbeBase>() is what makes baseValue settable here and lets a DerivedProbe fill a
    // reference typed ProbeBase.
    r.Base<ProbeBase>().Field("ownValue", &DerivedProbe::ownValue).Field("sibling", &DerivedProbe::sibling);
}

ENGINE_REGISTER_ASSET(ProbeSlot) {
    r.Field("id", &ProbeSlot::id).Field("label", &ProbeSlot::label);
}

ENGINE_REGISTER_ASSET(ProbeSettings) {
    r.Field("appName", &ProbeSettings::appName)
        .Field("retries", &ProbeSettings::retries)
        .Field("mode", &ProbeSettings::mode)
        .Field("bullet", &ProbeSettings::bullet)
        .Field("slots", &ProbeSettings::slots)
        .Field("verbose", &ProbeSettings::verbose);
}

}  // namespace assetstest
