#pragma once
// Whether this build may start threads of its own. The browser build has
// none (emscripten without pthreads), and a native build can be made the
// same way (-DTAPQUEST_THREADS=OFF) to try that path; code that uses a
// thread keeps a path without one for it.
#if defined(TAPQUEST_NO_THREADS) || (defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
#define TQ_THREADS 0
#else
#define TQ_THREADS 1
#endif
