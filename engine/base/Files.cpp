/*
 * Reads files into memory and replaces files by way of a temporary one, so that the target's name
 * leads to either the old content or the new. A write follows links to the real target, takes the
 * lock beside it unless told not to, fills and flushes a temporary file in the same folder,
 * renames it over the target and flushes the folder. The check before a write and the cleanup
 * after a killed one use the same link following and temporary naming, so these must change
 * together. Failures of the system calls are reported with the text of errno.
 */
#include "engine/base/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace engine {

namespace {
WriteFaultHook writeFaultHook = nullptr;
WrittenHook writtenHook = nullptr;
// Also sets how often the fault hook is asked: a write of 150 KiB without short writes asks at 0,
// 65536, 131072 and 153600 bytes.
constexpr std::size_t kChunk = 64 * 1024;
// Links followed to the file a write replaces, as the system's own limit.
constexpr int kMaxLinks = 40;
constexpr const char* kTemporaryMark = ".tmp.";

// Reads errno, so it has to run before any other call that may change it.
std::string Reason() { return std::strerror(errno); }

// Closes a descriptor when it goes out of scope.
struct FileDescriptor {
    int fd = -1;
    explicit FileDescriptor(int fd) : fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    // Leaves -1 behind, so the destructor does not close a descriptor the caller has taken over.
    int Release() { return std::exchange(fd, -1); }
};

// One open and as few reads as the size allows; a folder or a device is
// refused (a stream would throw reading a folder).
template <class Buffer>
Result<Buffer> ReadWhole(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code ec;
    // Checked before opening, since opening a pipe for reading would block until a writer appears.
    if (!std::filesystem::is_regular_file(path, ec)) return MakeError(path.string() + ": not a file");
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) return MakeError(path.string() + ": cannot be opened: " + Reason());
    struct stat info {};
    if (::fstat(file.fd, &info) == 0 && static_cast<unsigned long long>(info.st_size) > maxBytes)
        return MakeError(path.string() + ": larger than " + std::to_string(maxBytes) + " bytes");
    Buffer buffer;
    char chunk[64 * 1024];
    while (true) {
        ssize_t n = ::read(file.fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return MakeError(path.string() + ": cannot be read: " + Reason());
        }
        if (n == 0) return buffer;
        // It may have grown since it was measured.
        if (static_cast<std::size_t>(n) > maxBytes - buffer.size())
            return MakeError(path.string() + ": larger than " + std::to_string(maxBytes) + " bytes");
        // The check above keeps the buffer within maxBytes, so its subtraction cannot wrap: with a
        // limit of 100 and 60 bytes held, 40 more fit and 41 are refused.
        buffer.insert(buffer.end(), chunk, chunk + n);
    }
}

// The file a path names once symbolic links are followed; a link to a
// missing file names where that file will be.
std::filesystem::path FollowLinks(std::filesystem::path path) {
    std::error_code ec;
    // A missing target is not a symlink, so the loop ends with its name. A chain longer than the
    // limit leaves a link in `path`, which ReplaceableTarget then refuses.
    for (int i = 0; i < kMaxLinks && std::filesystem::is_symlink(path, ec); ++i) {
        std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec) break;
        // A relative link counts from the folder it lies in: /a/save pointing to ../b/save becomes
        // /a/../b/save.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// Holds the advisory lock of one file's writers while it lives.
class WriteLock {
public:
    // The lock sits on a file of its own because the rename gives the target a new inode, and a
    // lock on the old one would no longer keep writers apart. Each instance opens its own
    // descriptor, so a second one for the same target waits even within one thread; never nest
    // them.
    explicit WriteLock(const std::filesystem::path& target) {
        std::filesystem::path lockPath = target;
        lockPath += ".lock";
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = lockPath.string() + ": cannot be opened: " + Reason();
            return;
        }
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            error = lockPath.string() + ": cannot be locked: " + Reason();
            return;
        }
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    // Closing the descriptor releases the lock.
    ~WriteLock() {
        if (fd >= 0) ::close(fd);
    }
    const std::string& Error() const { return error; }

private:
    int fd = -1;
    std::string error;
};

// A rename is recorded in the folder, so the folder needs its own fsync for the new name to last.
// An empty path stands for the current folder.
Result<void> FlushFolder(const std::filesystem::path& folder) {
    FileDescriptor directory(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.fd < 0 || ::fsync(directory.fd) != 0) return MakeError("folder flush failed: " + Reason());
    return {};
}
}  // namespace

void SetWriteFaultHook(WriteFaultHook hook) { writeFaultHook = hook; }

void SetWrittenHook(WrittenHook hook) { writtenHook = hook; }

Result<std::string> ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes) {
    return ReadWhole<std::string>(path, maxBytes);
}

Result<std::vector<std::uint8_t>> ReadBinaryFile(const std::filesystem::path& path, std::size_t maxBytes) {
    return ReadWhole<std::vector<std::uint8_t>>(path, maxBytes);
}

Result<std::vector<std::uint8_t>> ReadFileStart(const std::filesystem::path& path, std::size_t count) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return MakeError(path.string() + ": not a file");
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) return MakeError(path.string() + ": cannot be opened: " + Reason());
    std::vector<std::uint8_t> buffer(count);
    std::size_t got = 0;
    // One read may return fewer bytes than asked for, so reading goes on until `count` or the end
    // of the file.
    while (got < count) {
        ssize_t n = ::read(file.fd, buffer.data() + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return MakeError(path.string() + ": cannot be read: " + Reason());
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // A file of 10 bytes read with a count of 16 gives 10 bytes, not 16 padded with zeros.
    buffer.resize(got);
    return buffer;
}

Result<std::filesystem::path> ReplaceableTarget(const std::filesystem::path& path) {
    const std::filesystem::path target = FollowLinks(path);
    std::error_code ec;
    // Looks at the path itself without following it, so a link left unresolved is refused, while a
    // name with nothing there yet is accepted.
    const std::filesystem::file_type type = std::filesystem::symlink_status(target, ec).type();
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found)
        return MakeError(path.string() + ": not a regular file; it is left as it is");
    return target;
}

Result<void> CheckWritable(const std::filesystem::path& path) {
    auto target = ReplaceableTarget(path);
    if (!target) return target.TakeError();
    const std::filesystem::path folder = target->parent_path();
    std::error_code ec;
    // The error is not looked at here: if the folder is still missing, mkstemp fails and reports
    // it. A folder created here stays.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    // The write's own temporary file, made and removed again.
    std::string temporary = target->string() + kTemporaryMark + "XXXXXX";
    // Fills in the XXXXXX inside the string, so `temporary` holds the real name for the unlink.
    FileDescriptor file(::mkstemp(temporary.data()));
    if (file.fd < 0) return MakeError(path.string() + ": cannot be written: " + Reason());
    ::unlink(temporary.c_str());
    return {};
}

Result<void> WriteFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size,
                                 WriterTurns turns) {
    std::error_code ec;
    auto replaceable = ReplaceableTarget(path);
    if (!replaceable) return replaceable.TakeError();
    const std::filesystem::path target = *replaceable;
    const std::filesystem::path folder = target.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    // Lives until the function returns, so the rename, the folder flush and the written hook all
    // run under the lock.
    std::optional<WriteLock> lock;
    if (turns == WriterTurns::Locked) {
        lock.emplace(target);
        if (!lock->Error().empty()) return MakeError(path.string() + ": " + lock->Error());
    }
    // Looked at again under the lock: another writer may have put something there.
    if (auto again = ReplaceableTarget(path); !again) return again.TakeError();

    // Beside the target, because rename works only within one file system.
    std::string temporary = target.string() + kTemporaryMark + "XXXXXX";
    FileDescriptor file(::mkstemp(temporary.data()));
    if (file.fd < 0) return MakeError(temporary + ": cannot be created: " + Reason());
    // Callers build `what`, with its errno text, before the body runs, so the close and unlink
    // cannot change the reason. Release keeps the destructor from closing again.
    auto fail = [&](const std::string& what) -> Result<void> {
        ::close(file.Release());
        ::unlink(temporary.c_str());
        return MakeError(path.string() + ": " + what);
    };
    // mkstemp makes the file private to its owner; a save is an ordinary file.
    if (::fchmod(file.fd, 0644) != 0) return fail("cannot set permissions: " + Reason());
    const auto* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (written < size) {
        if (writeFaultHook && !writeFaultHook(written)) return fail("write failed after " + std::to_string(written) + " bytes");
        std::size_t chunk = std::min(kChunk, size - written);
        ssize_t n = ::write(file.fd, bytes + written, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write failed: " + Reason());
        }
        // A short write only moves the position on; the next round continues from there.
        written += static_cast<std::size_t>(n);
    }
    // Asked once more after the last byte, so a failure can also be set at full length or for
    // empty data.
    if (writeFaultHook && !writeFaultHook(written)) return fail("write failed after " + std::to_string(written) + " bytes");
    // Must come before the rename, or a power loss could leave the target's name on a file whose
    // bytes never reached the disk.
    if (::fsync(file.fd) != 0) return fail("flush failed: " + Reason());
    if (::close(file.Release()) != 0) {
        ::unlink(temporary.c_str());
        return MakeError(path.string() + ": close failed");
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        // Saved first, since unlink may change errno.
        const std::string reason = Reason();
        ::unlink(temporary.c_str());
        return MakeError(path.string() + ": cannot replace: " + reason);
    }
    auto flushed = FlushFolder(folder);
    if (!flushed) return MakeError(path.string() + ": " + flushed.Message());
    // Receives the resolved target, not the link. The lock may still be held, so a hook that makes
    // a locked write to the same target would wait forever.
    if (writtenHook) writtenHook(target);
    return {};
}

int RemoveStaleTemporaryFiles(const std::filesystem::path& path) {
    const std::filesystem::path target = FollowLinks(path);
    std::error_code ec;
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    if (!std::filesystem::is_directory(folder, ec)) return 0;
    WriteLock lock(target);
    if (!lock.Error().empty()) return 0;
    const std::string prefix = target.filename().string() + kTemporaryMark;
    // The one fixed temporary name that writes used before each had its own.
    const std::string older = target.filename().string() + ".tmp";
    // Collected first and removed afterwards, so the folder does not change while it is being
    // listed.
    std::vector<std::filesystem::path> stale;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Six is the number of characters mkstemp fills in: for save.json, save.json.tmp.a1B2c3 is
        // stale, while save.json.tmp.old is left alone.
        if ((name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) || name == older)
            stale.push_back(it->path());
    }
    int removed = 0;
    for (const std::filesystem::path& file : stale)
        if (std::filesystem::remove(file, ec)) ++removed;
    return removed;
}

}  // namespace engine
