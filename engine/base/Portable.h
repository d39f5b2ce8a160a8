#pragma once
// The few places where the two C++ libraries the game is built with part
// ways: GCC's (and Clang's) libstdc++ for the window build, and the older
// libc++ that emscripten brings for the browser build. Code that needs one
// of these takes it from here, so both builds compile the same source.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <vector>

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
// That libc++ has the coroutine types only under their earlier names; the
// compiler accepts them for C++20 coroutines all the same.
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif

#if __has_include(<memory_resource>)
#include <memory_resource>
namespace engine {
namespace pmr = std::pmr;
using MonotonicBufferResource = std::pmr::monotonic_buffer_resource;
}  // namespace engine
#else
// Memory resources, there only under their earlier names too.
#include <experimental/memory_resource>
#include <experimental/unordered_map>
#include <experimental/vector>
namespace engine {
namespace pmr = std::experimental::pmr;

// std::pmr::monotonic_buffer_resource, which that libc++ lacks: memory from
// a caller's buffer first, then from the heap in growing blocks, none of it
// given back before the resource goes.
class MonotonicBufferResource final : public pmr::memory_resource {
public:
    MonotonicBufferResource(void* buffer, std::size_t size) : next(static_cast<std::byte*>(buffer)), left(size) {}
    ~MonotonicBufferResource() override {
        for (void* block : blocks) ::operator delete(block);
    }
    MonotonicBufferResource(const MonotonicBufferResource&) = delete;
    MonotonicBufferResource& operator=(const MonotonicBufferResource&) = delete;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        void* at = next;
        if (!std::align(alignment, bytes, at, left)) {
            blockSize = std::max(blockSize * 2, bytes + alignment);
            blocks.push_back(::operator new(blockSize));
            next = static_cast<std::byte*>(blocks.back());
            left = blockSize;
            at = next;
            std::align(alignment, bytes, at, left);
        }
        next = static_cast<std::byte*>(at) + bytes;
        left -= bytes;
        return at;
    }
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const pmr::memory_resource& other) const noexcept override { return this == &other; }

    std::byte* next;
    std::size_t left;
    std::size_t blockSize = 4096;
    std::vector<void*> blocks;
};
}  // namespace engine
#endif

namespace engine {

// The bits of `from` read as a `To` of the same size (std::bit_cast, which
// that libc++ lacks).
template <class To, class From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

// std::from_chars for a double (that libc++ has it for integers only):
// the whole of [first, last) must be the number, and the result is as
// from_chars gives it — no leading space or '+', no hexadecimal form.
inline bool ParseDouble(const char* first, const char* last, double& out) {
#if defined(__cpp_lib_to_chars) || defined(__GLIBCXX__)
    auto [end, error] = std::from_chars(first, last, out);
    return error == std::errc() && end == last;
#else
    if (first == last || !(*first == '-' || *first == '.' || (*first >= '0' && *first <= '9'))) return false;
    const std::string text(first, last);
    if (text.find_first_of("xX") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size()) return false;
    out = value;
    return true;
#endif
}

}  // namespace engine
