#include "common/toolkit/safe_call.h"

#include <string>

#include "common/log/log.h"

namespace sluice {

void logGuardedFailure(std::string_view name, std::string_view message) {
    log.error("=================Error in safe_call :" + std::string(name));
    log.error(std::string(message));
}

const FailureSink& failureLogSink() {
    static const FailureSink sink = &logGuardedFailure;
    return sink;
}

namespace detail {

std::string currentExceptionMessage() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error (not a std::exception)";
    }
}

void runOnFail(std::string_view name, const OnFail& onFail, const FailureSink& sink) noexcept {
    if (!onFail) return;
    try {
        onFail();
    } catch (...) {
        if (!sink) return;
        try {
            sink(std::string(name) + " onFail", currentExceptionMessage());
        } catch (...) {
        }
    }
}

}  // namespace detail
}  // namespace sluice
