/*
 * Logs an exception that escapes a routine's body as an error, so it does not reach the code that
 * resumed it.
 */
#include "engine/Coroutine.h"

#include "engine/Log.h"

namespace engine {

void Coroutine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& failure) {
        Log::Error("a routine stopped on an exception: ", failure.what());
    } catch (...) {
        Log::Error("a routine stopped on an unknown exception");
    }
}

}  // namespace engine
