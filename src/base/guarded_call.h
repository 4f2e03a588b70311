#pragma once
// Guarded calls: run a function, turn anything it throws into a report to a sink and an empty
// result, so an error inside a callback or a decoder never unwinds through the caller.

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace sluice {

// Called with no arguments after a guarded function failed.
using OnFail = std::function<void()>;
// Told about a failure: the call's label and the error's message.
using FailureSink = std::function<void(std::string_view name, std::string_view message)>;

namespace detail {

std::string currentExceptionMessage();
// Runs onFail, itself guarded: an onFail that throws is reported to the sink and swallowed.
void runOnFail(std::string_view name, const OnFail& onFail, const FailureSink& sink) noexcept;

}  // namespace detail

// The result of a guarded call of fn: std::optional of its result, or bool for a void fn
// (true when it returned normally).
template <class Fn, class... Args>
using GuardedResult = std::conditional_t<std::is_void_v<std::invoke_result_t<Fn, Args...>>, bool,
                                         std::optional<std::invoke_result_t<Fn, Args...>>>;

// Runs fn(args...); on any exception tells the sink (when set), runs onFail (when set) and
// returns an empty result. Never throws.
template <class Fn, class... Args>
GuardedResult<Fn, Args...> guardedCall(std::string_view name, const OnFail& onFail, const FailureSink& sink,
                                       Fn&& fn, Args&&... args) noexcept {
    using R = std::invoke_result_t<Fn, Args...>;
    try {
        if constexpr (std::is_void_v<R>) {
            std::invoke(std::forward<Fn>(fn), std::forward<Args>(args)...);
            return true;
        } else {
            return std::optional<R>(std::invoke(std::forward<Fn>(fn), std::forward<Args>(args)...));
        }
    } catch (...) {
        if (sink) {
            const std::string message = detail::currentExceptionMessage();
            try {
                sink(name, message);
            } catch (...) {
            }
        }
    }
    detail::runOnFail(name, onFail, sink);
    if constexpr (std::is_void_v<R>) {
        return false;
    } else {
        return std::nullopt;
    }
}

}  // namespace sluice
