#pragma once
// WeakCall(object, &T::Method, bound...): a callable for callbacks that may outlive `object`
// (tweens, events, ads, network results). It holds a Ref, not the pointer: called while the object
// lives, it calls object->Method(bound..., args...); called once the object has been destroyed, it
// does nothing.
//
//     Tweens::Move(transform(), target, 0.3f).OnComplete(engine::WeakCall(this, &Cat::OnArrived));
//     ads.ShowRewardedVideo("popup_skin", engine::WeakCall(this, &ManagerUI::ActionUnlockSkin));
//     star->onClick.AddListener(engine::WeakCall(this, &RatePopup::OnStarTapped, stars));
//
// The bound values are copied into the callable; the arguments it is called with come after them.

#include <functional>
#include <utility>

#include "engine/core/Ref.h"

namespace engine {

template <class T, class Method, class... Bound>
auto WeakCall(T* object, Method method, Bound... bound) {
    return [target = Ref<T>(object), method, bound...](auto&&... args) {
        if (T* alive = target.Get())
            std::invoke(method, alive, bound..., std::forward<decltype(args)>(args)...);
    };
}

}  // namespace engine
