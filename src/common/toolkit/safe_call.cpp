/*
 * Supplies the log-writing sink for guarded calls.
 */
#include "common/toolkit/safe_call.h"

#include <string>

#include "common/log/log.h"

namespace sluice {

void logGuardedFailure(std::string_view name, std::string_view message) {
    log.error("=================Error in safe_call :" + std::string(name));
    log.error(std::string(message));
}

const FailureSink& failureLogSink() {
    // Built on first use, so callers running during static initialisation get a finished sink.
    static const FailureSink sink = &logGuardedFailure;
    return sink;
}

}  // namespace sluice
