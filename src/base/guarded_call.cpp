/*
 * Turns the exception being handled into text, and runs failure callbacks so that nothing they
 * throw escapes.
 */
#include "base/guarded_call.h"

namespace sluice::detail {

std::string currentExceptionMessage() {
    try {
        // Rethrows the current exception to learn its type, so call this only while one is being
        // handled.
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

}  // namespace sluice::detail
