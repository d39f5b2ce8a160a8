#pragma once
// One HTTP GET that runs while the frames go on. In the window build it is
// HttpGet (libcurl) on a thread of its own; in the browser build the
// browser fetches it, and a URL there may also be relative to the page.
// Either way the result is taken on the main thread once Done() says so.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/base/Result.h"

namespace engine {

class HttpTransfer {
public:
    // No transfer: Valid() is false.
    HttpTransfer();
    ~HttpTransfer();
    HttpTransfer(HttpTransfer&&) noexcept;
    HttpTransfer& operator=(HttpTransfer&&) noexcept;

    static HttpTransfer Start(const std::string& url, double timeoutSeconds, std::size_t maxBytes = 1 << 20);
    // A transfer that has already failed with `message`.
    static HttpTransfer Failed(const std::string& message);

    bool Valid() const { return state != nullptr; }
    bool Done() const;
    // Blocks until the transfer is done where the build can block (the
    // browser's fetch finishes only between frames, so there it returns at
    // once and Done() tells).
    void Wait();
    // The body or the error, once; the transfer is then no longer valid.
    Result<std::string> Take();

    struct State;

private:
    std::shared_ptr<State> state;
};

}  // namespace engine
