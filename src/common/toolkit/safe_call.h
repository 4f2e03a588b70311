#pragma once
// The program's guarded calls: guardedCall (base/guarded_call.h) with the log as the sink.

#include <functional>
#include <string_view>
#include <utility>

#include "base/guarded_call.h"

namespace sluice {

// Writes the two error entries of a failed guarded call.
void logGuardedFailure(std::string_view name, std::string_view message);
// A sink that writes those entries, for guardedCall.
const FailureSink& failureLogSink();

// The program's guarded call: a failure writes the error entries
// "=================Error in safe_call :" + name and the error's message, then runs onFail.
template <class Fn, class... Args>
GuardedResult<Fn, Args...> safe_call(std::string_view name, const OnFail& onFail, Fn&& fn,
                                     Args&&... args) noexcept {
    return guardedCall(name, onFail, failureLogSink(), std::forward<Fn>(fn), std::forward<Args>(args)...);
}

// A callback that may be empty, called through safe_call; an empty one is not called.
inline void runGuarded(std::string_view name, const std::function<void()>& callback) noexcept {
    if (callback) safe_call(name, nullptr, callback);
}

}  // namespace sluice
