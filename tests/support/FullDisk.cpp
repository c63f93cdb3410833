// The C library's write and flush calls, defined again so that a test can
// make the disk full (see FullDisk.h). Each definition resolves the C
// library's own function with dlsym(RTLD_NEXT) and calls it unless the shim
// is armed and the descriptor is a regular file.

#include "support/FullDisk.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace zvtest::fulldisk {
namespace {

enum class Mode { Off, Room, WriteBack, WriteBackAndClose };

// These start from constant initialisers, before any constructor runs, so a write during start-up
// finds the mode Off and arming from a constructor is not overwritten later.
std::atomic<Mode> g_mode{Mode::Off};
std::atomic<std::int64_t> g_room{0};
std::atomic<std::int64_t> g_written{0};
std::atomic<int> g_refusals{0};
std::atomic<int> g_error{EIO};

// Descriptors written to while the write-back fails: their close fails too.
constexpr int kTrackedFds = 65536;
// One flag per descriptor number, all false at start. Numbers from kTrackedFds up are not tracked,
// so their close() reports what the real one does.
std::atomic<bool> g_dirty[kTrackedFds];

template <class F>
F cFunction(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The static makes the lookup happen once for each replaced function, at its first call.
#define ZV_REAL(type, name) static const auto real = cFunction<type>(name)

bool isRegular(int fd)
{
    // A descriptor that fstat() rejects counts as not regular, so the real call receives it and
    // sets its own error. Pipes pass through as well, so a CrashChild can still report while the
    // disk is full.
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

bool armed(int fd)
{
    return g_mode.load() != Mode::Off && isRegular(fd);
}

// How many of `wanted` bytes the disk takes now (all of them unless it fills).
std::int64_t take(std::int64_t wanted)
{
    if (g_mode.load() != Mode::Room)
        return wanted;
    std::int64_t room = g_room.load();
    for (;;) {
        // With room for 100 bytes, a first write of 60 gets 60, a second gets the remaining 40 and
        // a third gets 0. The exchange reloads `room` when another thread changed it, so the same
        // bytes are not granted twice.
        const std::int64_t granted = room < wanted ? room : wanted;
        if (granted <= 0)
            return 0;
        if (g_room.compare_exchange_weak(room, room - granted))
            return granted;
    }
}

void giveBack(std::int64_t bytes)
{
    if (bytes > 0 && g_mode.load() == Mode::Room)
        g_room.fetch_add(bytes);
}

ssize_t refuse()
{
    g_refusals.fetch_add(1);
    errno = ENOSPC;
    return -1;
}

void noteWritten(int fd, std::int64_t bytes)
{
    g_written.fetch_add(bytes);
    if (g_mode.load() == Mode::WriteBackAndClose && fd >= 0 && fd < kTrackedFds)
        g_dirty[fd].store(true);
}

// Runs one write of `wanted` bytes through the disk's room: `call(n)` writes
// n bytes and returns what the C library returned.
template <class Call>
ssize_t limitedWrite(int fd, std::int64_t wanted, Call call)
{
    if (wanted == 0)
        return call(0);
    const std::int64_t granted = take(wanted);
    if (granted == 0)
        return refuse();
    const ssize_t n = call(size_t(granted));
    // Room that was taken but not used returns: with 40 granted and 30 written, 10 go back; after
    // a failed call all 40 do.
    giveBack(granted - (n > 0 ? n : 0));
    if (n > 0)
        noteWritten(fd, n);
    return n;
}

bool failingWriteBack()
{
    const Mode mode = g_mode.load();
    return mode == Mode::WriteBack || mode == Mode::WriteBackAndClose;
}

int failedFlush()
{
    g_refusals.fetch_add(1);
    errno = g_error.load();
    return -1;
}

#ifdef ZVTEST_FULLDISK_FROM_ENVIRONMENT
// Runs before main(). The text is read as a decimal byte count, and text without leading digits
// gives 0, which makes the disk full from the first write.
__attribute__((constructor)) void armFromEnvironment()
{
    if (const char* room = std::getenv("ZVTEST_DISK_ROOM"))
        fillAfter(std::strtoll(room, nullptr, 10));
}
#endif

} // namespace

void fillAfter(std::int64_t bytes)
{
    g_room.store(bytes);
    g_written.store(0);
    g_refusals.store(0);
    // The mode is stored last, so when the shim was off, no thread sees it armed with the old room
    // or counters.
    g_mode.store(Mode::Room);
}

void failWriteBack(int error, WriteBack where)
{
    g_error.store(error);
    g_written.store(0);
    g_refusals.store(0);
    // Marks left from an earlier run would otherwise make the close of an unrelated file fail.
    for (auto& dirty : g_dirty)
        dirty.store(false);
    g_mode.store(where == WriteBack::FailsAtFlush ? Mode::WriteBack : Mode::WriteBackAndClose);
}

void reset()
{
    g_mode.store(Mode::Off);
}

std::int64_t written()
{
    return g_written.load();
}

int refusals()
{
    return g_refusals.load();
}

} // namespace zvtest::fulldisk

using namespace zvtest::fulldisk;

extern "C" {

ssize_t write(int fd, const void* buffer, size_t count)
{
    ZV_REAL(ssize_t (*)(int, const void*, size_t), "write");
    if (!armed(fd))
        return real(fd, buffer, count);
    return limitedWrite(fd, std::int64_t(count), [&](size_t n) { return real(fd, buffer, n); });
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    ZV_REAL(ssize_t (*)(int, const void*, size_t, off_t), "pwrite");
    if (!armed(fd))
        return real(fd, buffer, count, offset);
    return limitedWrite(fd, std::int64_t(count), [&](size_t n) { return real(fd, buffer, n, offset); });
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset)
{
    ZV_REAL(ssize_t (*)(int, const void*, size_t, off64_t), "pwrite64");
    if (!armed(fd))
        return real(fd, buffer, count, offset);
    return limitedWrite(fd, std::int64_t(count), [&](size_t n) { return real(fd, buffer, n, offset); });
}

ssize_t writev(int fd, const struct iovec* iov, int count)
{
    ZV_REAL(ssize_t (*)(int, const struct iovec*, int), "writev");
    if (!armed(fd))
        return real(fd, iov, count);
    // One piece after the other, through write() above: a short piece ends it.
    ssize_t total = 0;
    for (int i = 0; i < count; ++i) {
        // With room for 15 bytes, pieces of 10 and 20 write 10 and then 5, and the call returns
        // 15. An error after some progress returns the bytes so far, so the caller meets ENOSPC at
        // its next write.
        const ssize_t n = write(fd, iov[i].iov_base, iov[i].iov_len);
        if (n < 0)
            return total > 0 ? total : n;
        total += n;
        if (size_t(n) < iov[i].iov_len)
            break;
    }
    return total;
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t count, unsigned flags)
{
    ZV_REAL(ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned), "copy_file_range");
    if (!armed(out))
        return real(in, inOffset, out, outOffset, count, flags);
    return limitedWrite(out, std::int64_t(count),
                        [&](size_t n) { return real(in, inOffset, out, outOffset, n, flags); });
}

int fsync(int fd)
{
    ZV_REAL(int (*)(int), "fsync");
    if (failingWriteBack())
        return failedFlush();
    return real(fd);
}

int fdatasync(int fd)
{
    ZV_REAL(int (*)(int), "fdatasync");
    if (failingWriteBack())
        return failedFlush();
    return real(fd);
}

int syncfs(int fd)
{
    ZV_REAL(int (*)(int), "syncfs");
    if (failingWriteBack())
        return failedFlush();
    return real(fd);
}

int close(int fd)
{
    ZV_REAL(int (*)(int), "close");
    // The exchange also clears the mark, so the next file given this number starts without it. The
    // real close runs first: the descriptor is released even when -1 is returned, and the caller
    // must not close it again.
    const bool dirty = fd >= 0 && fd < kTrackedFds && g_dirty[fd].exchange(false);
    const int result = real(fd);
    if (result == 0 && dirty && g_mode.load() == Mode::WriteBackAndClose)
        return failedFlush();
    return result;
}

} // extern "C"
