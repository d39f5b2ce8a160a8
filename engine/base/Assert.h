#pragma once
// Programmer errors: a broken precondition stops the program at once, naming
// the place and the condition, instead of crashing later somewhere else.
// Active in debug and sanitizer builds (no NDEBUG); release builds leave the
// check out and do not evaluate the condition. Files, outside input and
// designer data are never checked this way: they are Results or log lines.
#include <cstdio>
#include <cstdlib>

namespace engine::detail {
[[noreturn]] inline void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}
}  // namespace engine::detail

#ifdef NDEBUG
#define TQ_ASSERT(condition, message) static_cast<void>(sizeof((condition) ? 1 : 0))
#else
#define TQ_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif
