#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "Platform/View/ViewMemory.hpp"

namespace plumi::platform {

// What a view calls to make or draw its content: a closure held in room
// that frames making the view again take from what the frames before let
// go of (a std::function asks the heap for any closure above a few words).
// Copies share the one closure, as copies of the view share its node.
template <class Signature>
class ViewFunction;

namespace detail {
template <class T>
inline constexpr bool isStdFunction = false;
template <class S>
inline constexpr bool isStdFunction<std::function<S>> = true;
}  // namespace detail

template <class R, class... Args>
class ViewFunction<R(Args...)> {
public:
    ViewFunction() = default;
    ViewFunction(std::nullptr_t) {}

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, ViewFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) ViewFunction(F&& f) {
        using Held = std::decay_t<F>;
        // An empty function or a null pointer stays empty.
        if constexpr (std::is_pointer_v<std::remove_cvref_t<F>> || detail::isStdFunction<Held>) {
            if (!f) return;
        }
        held_ = makeShared<Holding<Held>>(std::forward<F>(f));
    }

    R operator()(Args... args) const {
        if (!held_) throw std::bad_function_call();
        return held_->call(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return held_ != nullptr; }

private:
    struct Callable {
        virtual ~Callable() = default;
        virtual R call(Args... args) = 0;
    };
    template <class F>
    struct Holding final : Callable {
        explicit Holding(F function) : f(std::move(function)) {}
        R call(Args... args) override {
            if constexpr (std::is_void_v<R>) std::invoke(f, std::forward<Args>(args)...);
            else return std::invoke(f, std::forward<Args>(args)...);
        }
        F f;
    };
    std::shared_ptr<Callable> held_;
};

}  // namespace plumi::platform
