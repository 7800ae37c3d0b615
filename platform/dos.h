#pragma once
// The DOS file layer: drives mapped to host directories, case-blind names,
// sharing locks, attributes, stamps, directory search and free space.
// Every call answers with a DOS error code (0 = success); the File wrapper in
// file.h turns those into run-time failures for the program's ordinary I/O.
// What only tests do to it (drives mapped after the start, capacities, locks
// held as another user, the disk-step hook) is DosTestSeam's, in
// platform/dos_test_seam.h.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// INT 21h error codes.
enum DosError : int {
    DOS_OK = 0,
    DOS_FILE_NOT_FOUND = 2,
    DOS_PATH_NOT_FOUND = 3,
    DOS_TOO_MANY_FILES = 4,
    DOS_ACCESS_DENIED = 5,
    DOS_INVALID_HANDLE = 6,
    DOS_OUT_OF_MEMORY = 8,
    DOS_INVALID_DRIVE = 15,
    DOS_NO_MORE_FILES = 18,
    DOS_NOT_SAME_DEVICE = 17,  // rename onto another drive
    DOS_WRITE_PROTECTED = 19,
    DOS_NOT_READY = 21,
    DOS_GENERAL_FAILURE = 31,  // host I/O error
    DOS_SHARING_VIOLATION = 32,
    DOS_LOCK_VIOLATION = 33,
    DOS_DISK_FULL = 39,
    DOS_FILE_EXISTS = 80,
    DOS_BAD_NAME = 123,
};

// The run-time failure code (runtime_failure.h) for a DOS error.
int FailureForDosError(int dosError);
// The DOS error for a host errno value (ENOENT 2, EACCES 5, ENOSPC 39 ...).
int DosErrorForErrno(int hostErrno);

namespace fileattr {
constexpr uint8_t ReadOnly = 0x01, Hidden = 0x02, System = 0x04, Volume = 0x08,
                  Directory = 0x10, Archive = 0x20;
}

enum class Access { Read, Write, ReadWrite };
// Compat: no sharing mode (shared advisory lock); DenyWrite: exclusive lock.
enum class Share { Compat, DenyWrite, DenyNone };
// What a whole-file replacement waits for. Synced: the new contents and the
// rename are on the disk before the commit returns (data files). Unsynced:
// the rename alone, for files the program makes anew whenever they are
// wanted (the report work file, the exports); a program killed at any step
// still leaves the old file or the whole new one under the name.
enum class Durability { Synced, Unsynced };

struct FindEntry {
    std::string name;      // the name as stored (host case), without directory
    uint8_t attr = 0;      // DOS attribute byte
    uint32_t size = 0;
    uint16_t date = 0;     // DOS packed date
    uint16_t time = 0;     // DOS packed time (two-second steps)
    std::string hostPath;  // full host path of the entry
};

struct DiskFree {
    uint32_t sectorsPerCluster = 0;  // FFFFh for an invalid drive
    uint32_t bytesPerSector = 0;
    uint32_t freeClusters = 0;
    uint32_t totalClusters = 0;
    uint64_t freeBytes() const {
        return uint64_t(sectorsPerCluster) * bytesPerSector * freeClusters;
    }
};

// Pack / unpack DOS directory-entry dates and times.
uint16_t PackDosDate(int year, int month, int day);
uint16_t PackDosTime(int hour, int minute, int second);
void UnpackDosDate(uint16_t d, int& year, int& month, int& day);
void UnpackDosTime(uint16_t t, int& hour, int& minute, int& second);

// Whether an 8.3 name (no directory) matches a DOS wildcard pattern
// (* and ?, extension matched separately), case-blind.
bool MatchDosWildcard(const std::string& pattern, const std::string& name);
// Whether one path component is a name DOS can hold: 1 to 8 characters, an
// optional extension of up to 3 after one dot, no second dot, none of
// " / \ [ ] : | < > + = ; , * ? or control characters. Letters of either case.
bool IsValidDosName(const std::string& component);

// A path as the file layer reads it: a host path from "/", or a drive
// (C: when none is written) and its parts between the separators "\" and
// "/"; empty parts are left out. DOS_BAD_NAME for an empty path, one with a
// zero byte, or a drive that is no letter.
struct DosPath {
    bool host = false;
    char drive = 0;
    std::vector<std::string> parts;
};
int ParseDosPath(const std::string& path, DosPath& out);

class Dos {
public:
    // startDir is the host directory the program started in (drive C:).
    // env supplies NORVAN_DRIVE_<LETTER> mappings.
    Dos(const std::string& startDir, const std::map<std::string, std::string>& env);
    ~Dos();
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

    char currentDrive() const { return 'C'; }

    // Resolve a DOS path ("C:\X\NORVAN.FIL", "NORVAN.FIL", "\NORVAN.CFG",
    // or a host absolute path "/home/...") to a host path. Directory parts
    // and the last part are matched case-blind against what exists; a last
    // part that does not exist keeps its letters upper-cased (new files get
    // upper-case names). Errors: bad name (123), invalid drive (15), not
    // ready (21), path not found (3).
    int resolve(const std::string& dosPath, std::string& host) const;

    // Handles. Data, work and report files: only a regular file opens (a
    // FIFO, device or directory is access denied, refused without waiting);
    // followLinks false refuses a symbolic link under the name as well. An
    // open that takes a lock makes sure afterwards that the name still
    // leads to the file it locked, and opens again when another process
    // has put a new file there meanwhile.
    int open(const std::string& path, Access access, Share share, int& handle,
             bool followLinks = true);
    // AH=3Ch: create or truncate, with an attribute word. A file that does
    // not exist is made exclusively and never through a symbolic link (a
    // link to nothing is access denied).
    int create(const std::string& path, uint16_t attr, Share share, int& handle);
    // AH=5Bh: create exclusively, never through a symbolic link.
    int createNew(const std::string& path, Share share, int& handle);
    int read(int handle, void* buf, size_t n, size_t& got);
    // A short write (put < n) means the disk is full.
    int write(int handle, const void* buf, size_t n, size_t& put);
    int seek(int handle, int64_t pos);
    int64_t tell(int handle) const;
    int64_t size(int handle) const;
    int truncate(int handle, int64_t length);
    int close(int handle);
    // AH=68h: the file's data reach the disk before the call returns.
    int commit(int handle);
    int getStamp(int handle, uint16_t& date, uint16_t& time);
    int setStamp(int handle, uint16_t date, uint16_t time);

    // Whole files.
    int remove(const std::string& path);
    int rename(const std::string& from, const std::string& to);
    int getAttributes(const std::string& path, uint16_t& attr);
    int setAttributes(const std::string& path, uint16_t attr);
    // Whether two paths name one file: the same place once resolved (the
    // file need not exist), or one file under two names (a link).
    bool sameFile(const std::string& a, const std::string& b) const;

    // AH=4Eh/4Fh: every entry matching the pattern whose attributes
    // are allowed by searchAttr (ordinary files always; hidden, system and
    // directories only when their bit is in searchAttr). DOS_FILE_NOT_FOUND or
    // DOS_PATH_NOT_FOUND when nothing matches.
    int find(const std::string& pattern, uint8_t searchAttr, std::vector<FindEntry>& out) const;

    // AH=36h: drive 0 current, 1 A, 2 B, 3 C ...
    // The free space is what the host file system reports as available to
    // the user (or what is left of a capacity), in bytes, kept below 2^31:
    // clusters of one sector of one byte, so that the product of the geometry
    // is exactly that byte count.
    int diskFree(int drive, DiskFree& out) const;
    bool driveReady(char letter) const;

    // Writing a whole file anew: the new contents go to a work file beside
    // the target and replace it by rename only when complete.
    // beginReplace opens the work file (exclusive, locked while it is
    // written) and holds the old file deny-write until the commit, unless
    // this program has it open already (a command that read it under its
    // own lock); a target that is not a regular file is access denied.
    // followLinks: a symbolic link under the name stays and the file it
    // names is replaced (data files); false: the link itself is replaced
    // and what it names is never touched (report and hand-off files).
    // commitReplace closes it and renames it over the target, keeping the
    // target's attributes; abortReplace closes and deletes it.
    // commitReplace always ends the handle: when it fails the work file is
    // deleted and the target stays as it was. close() on such a handle aborts.
    int beginReplace(const std::string& path, int& handle, bool followLinks = true,
                     Durability durability = Durability::Synced);
    int commitReplace(int handle);
    void abortReplace(int handle);

    // The host path of the file that a replacement of path replaces (with
    // followLinks, the file a symbolic link there names), so that a file made
    // beside it can take its place by rename; its failures are those of
    // beginReplace.
    int replacedPath(const std::string& path, bool followLinks, std::string& host) const;
    // Puts the complete file from in the place of to in one step, as
    // commitReplace puts a work file: to is held deny-write up to then
    // (unless this program holds it), and the new file takes the old one's
    // owner and permissions; links as for beginReplace. Another holder's
    // lock, a read-only to or one that is no regular file fail, leaving both.
    int replaceWith(const std::string& from, const std::string& to, bool followLinks = true);

    // Work files of rewrites that were cut short (a killed program), in the
    // directory of the path: removed, each only when no live process holds
    // it. Returns how many went.
    int removeStaleWorkFiles(const std::string& pathInDir);

private:
    friend class DosTestSeam;
    // The state, in platform/dos_impl.h.
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
