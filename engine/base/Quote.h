#pragma once
// Quoting outside text in messages. A file may hold names of any length and
// any bytes; an error line shows at most kQuoteLimit bytes of them, with
// control characters, quotes, backslashes and bytes outside ASCII escaped,
// so one line stays one readable line and a NUL byte does not cut it.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

constexpr std::size_t kQuoteLimit = 200;

// 'text' escaped; a longer text is cut, marked "...", with its length in bytes.
std::string Quote(std::string_view text);
// The same without the surrounding quotes (and quote characters left as they are).
std::string Escape(std::string_view text);

}  // namespace engine
