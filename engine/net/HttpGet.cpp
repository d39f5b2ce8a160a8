/*
 * Fetches one URL into a string on the calling thread. curl_easy_perform blocks and hands each
 * piece of the body to Append, which collects it in a Body on HttpGet's stack and stops the
 * transfer once the cap would be passed. Afterwards the checks run in a fixed order: body too
 * long, transfer error, then HTTP status.
 */
#include "engine/net/HttpGet.h"

#include <curl/curl.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace engine {

namespace {

struct Body {
    std::string bytes;
    std::size_t maxBytes = 0;
    bool tooLong = false;
};

std::size_t Append(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const std::size_t n = size * count;
    // Tested before appending, so bytes never grows past maxBytes; a body of exactly maxBytes is
    // accepted.
    if (body->bytes.size() + n > body->maxBytes) {
        body->tooLong = true;
        return 0;  // aborts the transfer
    }
    body->bytes.append(data, n);
    return n;
}

}  // namespace

void PrepareHttp() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Result<std::string> HttpGet(const std::string& url, double timeoutSeconds, std::size_t maxBytes) {
    PrepareHttp();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return MakeError(url + ": the HTTP client could not start");
    Body body;
    body.maxBytes = maxBytes;
    // Rounded up so that a tiny limit such as 0.0004 s becomes 1 ms and not 0, which libcurl takes
    // as no time limit.
    const long timeoutMs = static_cast<long>(std::ceil(timeoutSeconds * 1000));
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // No signals: the GET runs on a thread of its own.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(curl.get());
    // Comes before the test of code because a refused write also ends in a curl error, whose
    // general text would hide the real reason.
    if (body.tooLong) return MakeError(url + ": the answer is longer than " + std::to_string(maxBytes) + " bytes");
    if (code != CURLE_OK) return MakeError(url + ": " + curl_easy_strerror(code));
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status >= 300) return MakeError(url + ": HTTP status " + std::to_string(status));
    return body.bytes;
}

}  // namespace engine
