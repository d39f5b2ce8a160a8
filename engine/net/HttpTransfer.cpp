/*
 * Runs one GET in the background and hands its result over once, with the browser's fetch under
 * Emscripten and a thread running HttpGet() elsewhere. Start() and Failed() both fill a State,
 * Done() polls it, and Take() moves it out, which leaves the transfer invalid. The two builds
 * differ when a transfer is not finished: the thread build can block for it, the browser build
 * cannot.
 */
#include "engine/net/HttpTransfer.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cstring>
#include <optional>
#else
#include <chrono>
#include <future>

#include "engine/net/HttpGet.h"
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

// The result stays empty until Finished() sets it, which is what Done() tests.
struct HttpTransfer::State {
    std::optional<Result<std::string>> result;
    std::string url;
    std::size_t maxBytes = 0;
};

namespace {

// The fetch holds a reference of its own, so a transfer given up before it
// finishes leaves the callback nothing freed to write to.
void Finished(emscripten_fetch_t* fetch) {
    auto* kept = static_cast<std::shared_ptr<HttpTransfer::State>*>(fetch->userData);
    HttpTransfer::State& state = **kept;
    const unsigned short status = fetch->status;
    if (status >= 200 && status < 300) {
        // Tested once the whole body is in memory; a body of exactly maxBytes still passes.
        if (static_cast<std::size_t>(fetch->numBytes) > state.maxBytes)
            state.result = MakeError(state.url + ": the answer is longer than " + std::to_string(state.maxBytes) +
                                     " bytes");
        else
            state.result = std::string(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    } else if (status == 0) {
        state.result = MakeError(state.url + ": no answer (network error or time-out)");
    } else {
        state.result = MakeError(state.url + ": HTTP status " + std::to_string(status));
    }
    // Closing frees the fetch and its data, so the body and status are copied out first. Deleting
    // the reference may free the State, so nothing may use it afterwards.
    emscripten_fetch_close(fetch);
    delete kept;
}

}  // namespace

HttpTransfer HttpTransfer::Start(const std::string& url, double timeoutSeconds, std::size_t maxBytes) {
    HttpTransfer transfer;
    transfer.state = std::make_shared<State>();
    transfer.state->url = url;
    transfer.state->maxBytes = maxBytes;
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = static_cast<unsigned long>(timeoutSeconds * 1000);
    // One callback serves both outcomes and tells them apart by the status.
    attributes.onsuccess = &Finished;
    attributes.onerror = &Finished;
    // userData is a raw pointer, so the shared reference lives on the heap until Finished()
    // deletes it.
    attributes.userData = new std::shared_ptr<State>(transfer.state);
    emscripten_fetch(&attributes, url.c_str());
    return transfer;
}

HttpTransfer HttpTransfer::Failed(const std::string& message) {
    HttpTransfer transfer;
    transfer.state = std::make_shared<State>();
    transfer.state->result = MakeError(message);
    return transfer;
}

bool HttpTransfer::Done() const { return state && state->result.has_value(); }

void HttpTransfer::Wait() {}

// The state is moved out before the test, so taking too early gives an error and also gives up the
// transfer.
Result<std::string> HttpTransfer::Take() {
    std::shared_ptr<State> taken = std::move(state);
    if (!taken || !taken->result) return MakeError("no finished transfer");
    return std::move(*taken->result);
}

#else

struct HttpTransfer::State {
    std::future<Result<std::string>> result;
};

HttpTransfer HttpTransfer::Start(const std::string& url, double timeoutSeconds, std::size_t maxBytes) {
    // libcurl's set-up is not thread-safe: done here, before the thread.
    PrepareHttp();
    HttpTransfer transfer;
    transfer.state = std::make_shared<State>();
    // The async policy matters: a deferred task would never report ready to Done(). The lambda
    // copies the URL, so the caller's string may go away.
    transfer.state->result =
        std::async(std::launch::async, [url, timeoutSeconds, maxBytes] { return HttpGet(url, timeoutSeconds, maxBytes); });
    return transfer;
}

// The future keeps the error after the promise is gone, so Done() is true at once.
HttpTransfer HttpTransfer::Failed(const std::string& message) {
    std::promise<Result<std::string>> failed;
    failed.set_value(MakeError(message));
    HttpTransfer transfer;
    transfer.state = std::make_shared<State>();
    transfer.state->result = failed.get_future();
    return transfer;
}

bool HttpTransfer::Done() const {
    // A wait of zero seconds only polls, so this can be called each frame.
    return state && state->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void HttpTransfer::Wait() {
    if (state) state->result.wait();
}

Result<std::string> HttpTransfer::Take() {
    std::shared_ptr<State> taken = std::move(state);
    if (!taken) return MakeError("no finished transfer");
    // Blocks until the thread has finished if Done() was not yet true.
    return taken->result.get();
}

#endif

HttpTransfer::HttpTransfer() = default;
// A transfer still running is waited for (a blocking one: the thread's
// future), or left to finish by itself (the browser's).
HttpTransfer::~HttpTransfer() = default;
HttpTransfer::HttpTransfer(HttpTransfer&&) noexcept = default;
// Assigning over a running transfer drops its old state, with the same wait as the destructor in
// the thread build.
HttpTransfer& HttpTransfer::operator=(HttpTransfer&&) noexcept = default;

}  // namespace engine
