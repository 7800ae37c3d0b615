#pragma once
// The state behind a Dos and the host-side helpers that the sections of the
// DOS layer share, each declared under the section that defines it. Only
// the DOS layer's own files (platform/dos*.cpp) include this header.

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_test_seam.h"

namespace platform {

namespace doshost {

constexpr size_t kMaxHandles = 15;  // FILES=20 less the five standard handles
constexpr int kFirstHandle = 5;

// How often an open that takes a lock tries again when the name has come
// to name another file meanwhile.
constexpr int kLockedOpenAttempts = 20;

// Paths and drives.
char Upper(char c);
bool SameCaseBlind(const std::string& a, const std::string& b);
bool HasWildcard(const std::string& s);
std::string JoinPath(const std::string& dir, const std::string& name);
// "NAME." is the name without an extension under DOS.
std::string DosComponent(const std::string& part);

// Handles and locks.
// A lock taken without waiting; a conflicting holder is a sharing violation.
int TryLock(int fd, bool exclusive);
// Whether a conflicting lock is held on the file: a lock tried on a
// descriptor of its own and released at once.
int ProbeLock(const std::string& host, bool exclusive);
// Whether the name still leads to the file open on fd (its own name, or
// what a link there names). Another process may have put a new file under
// the name between the open and the lock, or removed it.
bool NameLeadsTo(const std::string& host, const struct stat& opened, bool followLinks);
// Opens a data, work or report file: only a regular file, and without
// waiting for anything (a FIFO or device in its place is refused with
// access denied before it is opened, and an open that meets one anyway
// does not block). followLinks false refuses a symbolic link under the name.
int OpenRegular(const std::string& host, int flags, bool followLinks, int& fd, struct stat& st);
// A file's modification time as DOS keeps it: local time, two-second steps,
// within the years DOS can hold.
void StampOf(time_t t, uint16_t& date, uint16_t& time);

// Attributes.
// The stored hidden, system and archive bits; 0 without an extended attribute.
uint8_t StoredBits(const std::string& host);
uint8_t StoredBitsFd(int fd);
// File systems without extended attributes simply keep no such bits.
void StoreBitsFd(int fd, uint8_t bits);

}  // namespace doshost

struct Dos::Impl {
    struct OpenFile {
        int fd = -1;
        std::string host;
        char drive = 0;
        Access access = Access::Read;
        bool archived = false;  // archive bit set since the first write
        bool replace = false;
        std::string target;     // replace: the file the work file replaces
        int lockFd = -1;        // replace: holds the old file deny-write until the commit
        bool synced = true;     // replace: the commit waits for the disk
    };

    std::map<char, std::string> drives;
    std::map<char, uint64_t> capacity;  // the drives tests gave a capacity
    std::array<OpenFile, doshost::kMaxHandles> handles{};
    std::vector<int> otherLocks;  // what tests hold as another user would
    std::mt19937 rng{std::random_device{}()};
    DiskStepHook stepHook;  // set by tests; none by default

    // Right before a step that changes the disk.
    void step(DiskStep kind, const std::string& host) const {
        if (stepHook) stepHook(kind, host);
    }

    // Paths and drives.
    void mapDrive(char letter, const std::string& hostDir);
    // The base directory of a drive; errors for an unmapped or empty drive.
    int driveDir(char letter, std::string& dir) const;
    // Resolves parts[0 .. count) as directories below the base of p.
    int walk(const DosPath& p, size_t count, std::string& dir, bool& atRoot) const;
    // The host path of a file name; the drive it lies on (0 for a host path).
    int resolve(const std::string& path, std::string& host, char* drive = nullptr) const;

    // Handles and locks.
    OpenFile* slot(int handle);
    const OpenFile* slot(int handle) const { return const_cast<Impl*>(this)->slot(handle); }
    int freeSlot() const;
    // Takes a descriptor into a free slot (the caller has made sure of one).
    int install(int fd, const std::string& host, char drive, Access access, bool archived,
                const std::string& replaceTarget = {});
    bool ownHandleOn(const struct stat& st) const;
    // The locks the tests hold as another user would, let go.
    void releaseOtherLocks();

    // Space.
    uint64_t freeOnCapacity(char drive) const;

    // The replace protocol.
    std::string workFileName();
};

}  // namespace platform
