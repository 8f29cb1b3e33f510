/*
 * Routes failed assertions to one replaceable handler, which logs and aborts unless another is
 * set.
 */
#include "engine/Assert.h"

#include <cstdlib>

#include "engine/Log.h"

namespace engine {
namespace {

void LogAndAbort(const char* condition, const char* file, int line, const char* note) {
    // Reads the first character of `note`, so it must not be null; AssertFailed passes "" instead.
    Log::Error("engine invariant broken at ", file, ":", line, ": ", condition,
               *note ? " (" : "", note, *note ? ")" : "");
    std::abort();
}

AssertHandler& CurrentHandler() {
    static AssertHandler handler = LogAndAbort;
    return handler;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = CurrentHandler();
    CurrentHandler() = handler ? handler : LogAndAbort;
    return previous;
}

bool AssertFailed(const char* condition, const char* file, int line, const char* note) {
    // Reached only when the handler returns; the false then sends the caller down its safe path.
    CurrentHandler()(condition, file, line, note ? note : "");
    return false;
}

}  // namespace engine
