#pragma once
// One blocking HTTP(S) GET through libcurl, for a background thread. Only
// http and https URLs (also after redirects), at most `maxBytes` of body,
// and the whole transfer within `timeoutSeconds`; a status other than 2xx
// is a failure. The message names the URL and what went wrong.
#include <cstddef>
#include <string>

#include "engine/base/Result.h"

namespace engine {

Result<std::string> HttpGet(const std::string& url, double timeoutSeconds, std::size_t maxBytes = 1 << 20);

// libcurl's process-wide set-up, which is not thread-safe: called on the
// main thread before the first background GET (HttpGet calls it too).
void PrepareHttp();

}  // namespace engine
