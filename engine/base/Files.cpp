#include "engine/base/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
WriteFaultHook writeFaultHook = nullptr;
constexpr std::size_t kChunk = 64 * 1024;
}  // namespace

void SetWriteFaultHook(WriteFaultHook hook) { writeFaultHook = hook; }

namespace {
// One open and as few reads as the size allows; a folder or a device is refused
// (a stream would throw reading a folder).
template <class Buffer>
Result<Buffer> ReadWhole(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return MakeError(path.string() + ": not a file");
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return MakeError(path.string() + ": cannot be opened: " + std::strerror(errno));
    Buffer buffer;
    char chunk[64 * 1024];
    while (true) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return MakeError(path.string() + ": cannot be read: " + std::strerror(errno));
        }
        if (n == 0) break;
        buffer.insert(buffer.end(), chunk, chunk + n);
    }
    ::close(fd);
    return buffer;
}
}  // namespace

Result<std::string> ReadTextFile(const std::filesystem::path& path) { return ReadWhole<std::string>(path); }

Result<std::vector<std::uint8_t>> ReadBinaryFile(const std::filesystem::path& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

Result<void> WriteFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return MakeError(temporary.string() + ": cannot be created: " + std::strerror(errno));

    auto fail = [&](const std::string& what) -> Result<void> {
        ::close(fd);
        ::unlink(temporary.c_str());
        return MakeError(path.string() + ": " + what);
    };
    const auto* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (written < size) {
        if (writeFaultHook && !writeFaultHook(written)) return fail("write failed after " + std::to_string(written) + " bytes");
        std::size_t chunk = std::min(kChunk, size - written);
        ssize_t n = ::write(fd, bytes + written, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::string("write failed: ") + std::strerror(errno));
        }
        written += static_cast<std::size_t>(n);
    }
    if (writeFaultHook && !writeFaultHook(written)) return fail("write failed after " + std::to_string(written) + " bytes");
    if (::fsync(fd) != 0) return fail(std::string("flush failed: ") + std::strerror(errno));
    if (::close(fd) != 0) {
        ::unlink(temporary.c_str());
        return MakeError(path.string() + ": close failed");
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return MakeError(path.string() + ": cannot replace: " + std::strerror(errno));
    }
    return {};
}

}  // namespace engine
