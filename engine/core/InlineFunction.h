#pragma once
// InlineFunction<R(Args...)>: a copyable callable like std::function, that keeps callables up to
// `Capacity` bytes inside itself instead of on the heap. std::function keeps only 16 bytes in
// place, so a lambda capturing a handle and a position allocates; the tweens a guard starts at
// every step of its walk hold such lambdas, and a frame of play must not allocate. Larger
// callables still work (they go to the heap).
//
// Built from an empty std::function (or a null function pointer), it is empty too.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}  // NOLINT: implicit, as std::function's

    template <
        class F, class D = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {  // NOLINT: implicit, as std::function's
        if constexpr (std::is_constructible_v<bool, const D&> && !std::is_class_v<D>) {
            if (!static_cast<bool>(f)) return;  // a null function pointer
        } else if constexpr (requires(const D& d) { d.target_type(); }) {
            if (!static_cast<bool>(f)) return;  // an empty std::function
        }
        Emplace<D>(std::forward<F>(f));
    }

    InlineFunction(const InlineFunction& other) {
        if (other.ops_) {
            other.ops_->copy(other.storage_, storage_);
            ops_ = other.ops_;
        }
    }
    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) {
            InlineFunction copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    R operator()(Args... args) const {
        return ops_->call(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*call)(void* storage, Args&&... args);
        void (*copy)(const void* from, void* to);
        void (*move)(void* from, void* to);  // ends the life of what `from` held
        void (*destroy)(void* storage);
    };

    template <class D>
    static constexpr bool kFitsInside =
        sizeof(D) <= Capacity &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static D& Inside(void* storage) {
        return *std::launder(static_cast<D*>(storage));
    }
    template <class D>
    static D*& Outside(void* storage) {
        return *std::launder(static_cast<D**>(storage));
    }

    template <class D>
    static const Ops* OpsFor() {
        if constexpr (kFitsInside<D>) {
            static const Ops ops{
                [](void* s, Args&&... args) -> R { return Inside<D>(s)(std::forward<Args>(args)...); },
                [](const void* from, void* to) { ::new (to) D(Inside<D>(const_cast<void*>(from))); },
                [](void* from, void* to) {
                    ::new (to) D(std::move(Inside<D>(from)));
                    Inside<D>(from).~D();
                },
                [](void* s) { Inside<D>(s).~D(); }};
            return &ops;
        } else {
            static const Ops ops{
                [](void* s, Args&&... args) -> R { return (*Outside<D>(s))(std::forward<Args>(args)...); },
                [](const void* from, void* to) {
                    ::new (to) D*(new D(*Outside<D>(const_cast<void*>(from))));
                },
                [](void* from, void* to) { ::new (to) D*(Outside<D>(from)); },
                [](void* s) { delete Outside<D>(s); }};
            return &ops;
        }
    }

    template <class D, class F>
    void Emplace(F&& f) {
        if constexpr (kFitsInside<D>) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
        } else {
            ::new (static_cast<void*>(storage_)) D*(new D(std::forward<F>(f)));
        }
        ops_ = OpsFor<D>();
    }

    void TakeFrom(InlineFunction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(other.storage_, storage_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }

    void Reset() noexcept {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
