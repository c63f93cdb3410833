#pragma once

// A full disk without root and without a small file system: FullDisk.cpp
// defines the C library's write and flush calls (write, pwrite, pwrite64,
// writev, copy_file_range, fsync, fdatasync, syncfs, close) in the program
// that links it, so that every write to a regular file (ours, SQLite's,
// Qt's) passes through it. Until a test arms it, each call goes straight to
// the C library.
//
// The same file built as a shared library (zvtest_fulldisk_preload) is
// loaded into zorvane-cli with LD_PRELOAD; it is then armed from the
// environment: ZVTEST_DISK_ROOM=<bytes> at start-up.

#include <cstdint>

namespace zvtest::fulldisk {

// The disk takes `bytes` more bytes from now on: the write that reaches the
// limit is cut short there, and every later write to a regular file fails
// with ENOSPC.
void fillAfter(std::int64_t bytes);

// Where a failed write-back shows: local file systems report it at the next
// flush; network file systems also at the close of the file.
enum class WriteBack { FailsAtFlush, FailsAlsoAtClose };

// Writes succeed, but the data never reach the device: every fsync(),
// fdatasync() and syncfs() fails with `error`, and with FailsAlsoAtClose the
// close() of a file written to since, too.
void failWriteBack(int error, WriteBack where = WriteBack::FailsAtFlush);

// The disk works again.
void reset();

// Bytes written to regular files since the last fillAfter()/reset().
std::int64_t written();

// Writes and flushes refused since the last fillAfter()/failWriteBack().
int refusals();

// Arms the shim for a scope and works again at its end.
class Scope {
public:
    Scope() = default;
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() { reset(); }
};

} // namespace zvtest::fulldisk
