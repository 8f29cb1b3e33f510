#pragma once

// LONGSHOT_ASSERT(condition) guards an engine invariant: a state the engine's own code must
// never reach, whatever the data. It yields the condition as a bool, so the caller keeps a safe
// path for release builds, where the check costs only the condition:
//
//     if (!LONGSHOT_ASSERT(task != nullptr, "a timed call freed twice")) {
//         return;
//     }
//
// In debug and sanitizer builds a failed assertion calls the assert handler first: by default it
// logs the place and aborts, so the fault is seen where it happens. Tests swap the handler to
// see that an invariant is guarded. Bad data is no invariant: it logs and goes on instead.

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define LONGSHOT_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LONGSHOT_SANITIZED 1
#endif

#if !defined(NDEBUG) || defined(LONGSHOT_SANITIZED)
#define LONGSHOT_ASSERTS_ON 1
#else
#define LONGSHOT_ASSERTS_ON 0
#endif

namespace engine {

// Whether this build checks its invariants.
inline constexpr bool kAssertsOn = LONGSHOT_ASSERTS_ON != 0;

// Called on a failed assertion with the condition's text, the place and the caller's note
// (empty when it gave none). When the handler returns, the caller takes its safe path.
using AssertHandler = void (*)(const char* condition, const char* file, int line,
                               const char* note);

// Installs a handler (null restores the default) and returns the one it replaces.
AssertHandler SetAssertHandler(AssertHandler handler);

// Reports a failed assertion to the handler; always false, the value of the failed check.
bool AssertFailed(const char* condition, const char* file, int line, const char* note);

}  // namespace engine

#if LONGSHOT_ASSERTS_ON
#define LONGSHOT_ASSERT(condition, ...)                                                  \
    (static_cast<bool>(condition) ||                                                     \
     ::engine::AssertFailed(#condition, __FILE__, __LINE__, "" __VA_ARGS__))
#else
#define LONGSHOT_ASSERT(condition, ...) static_cast<bool>(condition)
#endif
