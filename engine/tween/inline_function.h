/*
 * Stores a callable of any suitable type behind two function pointers, which Emplace creates for
 * the concrete type. invoke_ calls it; manage_ moves or destroys it. The buffer holds either the
 * callable itself or a pointer to it on the heap, and only those two functions know which. Both
 * pointers are null when empty, and they are set and cleared together.
 */
#pragma once
// A move-only callable that keeps small captures inside itself, so storing a
// callback in a pooled tween does not touch the heap. Larger captures fall
// back to the heap.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Signature, size_t Capacity = 48>
class InlineFunction;

template <typename R, typename... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
  public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}
    // Excluding InlineFunction itself keeps this template from competing with the move
    // constructor; the second test removes it from overload resolution for types that cannot be
    // called with this signature.
    template <typename F,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction> &&
                                          std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    InlineFunction(F&& f) {
        Emplace(std::forward<F>(f));
    }
    InlineFunction(InlineFunction&& o) noexcept { MoveFrom(o); }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        // Without this test a self-move would destroy the callable in Reset before moving it.
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    template <typename F>
    void Emplace(F&& f) {
        using Fn = std::decay_t<F>;
        // The old callable goes first, and the pointers are set only after the new one is built,
        // so a throwing constructor leaves this empty.
        Reset();
        if constexpr (std::is_constructible_v<bool, const Fn&>) {
            if (!static_cast<bool>(f)) return;  // an empty std::function or null pointer
        }
        // Moves here are noexcept, so a type whose move may throw goes to the heap too, where
        // moving only copies a pointer. By default 48 bytes of captures fit inside and 56 do not.
        if constexpr (sizeof(Fn) <= Capacity && alignof(Fn) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<Fn>) {
            new (buffer_) Fn(std::forward<F>(f));
            invoke_ = [](void* p, Args... a) -> R {
                return (*static_cast<Fn*>(p))(std::forward<Args>(a)...);
            };
            // The source is destroyed in both cases, so the caller must forget it afterwards, as
            // MoveFrom does.
            manage_ = [](void* self, void* other) {
                if (other) {
                    new (other) Fn(std::move(*static_cast<Fn*>(self)));
                }
                static_cast<Fn*>(self)->~Fn();
            };
        } else {
            *reinterpret_cast<Fn**>(buffer_) = new Fn(std::forward<F>(f));
            invoke_ = [](void* p, Args... a) -> R {
                return (**static_cast<Fn**>(p))(std::forward<Args>(a)...);
            };
            // A move hands over ownership of the heap object, so nothing is deleted then.
            manage_ = [](void* self, void* other) {
                if (other) {
                    *static_cast<Fn**>(other) = *static_cast<Fn**>(self);
                } else {
                    delete *static_cast<Fn**>(self);
                }
            };
        }
    }

    void Reset() {
        if (manage_) manage_(buffer_, nullptr);
        invoke_ = nullptr;
        manage_ = nullptr;
    }
    explicit operator bool() const { return invoke_ != nullptr; }
    // Needs a held callable: invoke_ is not checked here, so test with operator bool first.
    R operator()(Args... a) { return invoke_(buffer_, std::forward<Args>(a)...); }

  private:
    // Expects this object to be empty, which is why assignment calls Reset before it. Clearing the
    // source's pointers keeps its destructor from destroying the callable a second time.
    void MoveFrom(InlineFunction& o) {
        if (!o.manage_) return;
        o.manage_(o.buffer_, buffer_);
        invoke_ = o.invoke_;
        manage_ = o.manage_;
        o.invoke_ = nullptr;
        o.manage_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buffer_[Capacity];
    R (*invoke_)(void*, Args...) = nullptr;
    // Moves the callable into `other` and destroys the source; with a null
    // `other`, just destroys it.
    void (*manage_)(void* self, void* other) = nullptr;
};

}  // namespace engine
