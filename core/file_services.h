#pragma once
// Machine services for files and disks, straight over the DOS layer: the
// existence test, sizes and free space, attributes and stamps, the
// directory test, the copy that keeps the source's date, the program's own
// path and the splitting of a register word.
//
// Failures are answered by results (false for the tests that answer yes
// or no, -1 or a DOS error code otherwise). A critical error (a drive
// without a diskette, an unreadable disk) is a run-time failure
// (platform::RuntimeFailure, 71 for "Disk not ready") except in the trapped
// services IsExistingDirectory, IsExistingFile and CopyFileKeepDate, which
// answer it with their failure result.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos.h"

namespace platform {
class Machine;
}  // namespace platform

namespace core {

// Longest DOS name the path buffer of the attribute, stamp and size services
// holds; a host path may be as long as kLongPathLength.
inline constexpr size_t kServicePathLength = 64;
// Longest name the directory test and the copy take.
inline constexpr size_t kLongPathLength = 1023;
// Length of the stamp text DD/MM/YY HH:MM:SS.
inline constexpr size_t kStampLength = 17;

// The number of ordinary files (not hidden, system or directory entries)
// matching a file name or wildcard pattern; 0 when none or the path is missing.
int32_t CountMatchingFiles(platform::Dos& dos, const std::string& pattern);
// Total size in bytes of the matching ordinary files; 0 when none matches
// and for an empty pattern or one longer than 64 characters.
int32_t SumMatchingFileSizes(platform::Dos& dos, const std::string& pattern);
// Free bytes of a drive (0 current, 1 A, 2 B ...): the cluster size kept to
// 16 bits times the free clusters; -1 for a drive DOS does not know.
int32_t ReadDiskFreeBytes(platform::Dos& dos, int drive);
// Whether the current drive has at least 5 bytes more free space than the
// matching files take.
bool HasDiskRoomFor(platform::Dos& dos, const std::string& pattern);
// The file's attribute word; -1 for an empty name, one over 64 characters,
// and a missing file or path.
int16_t ReadFileAttributeWord(platform::Dos& dos, const std::string& path);
// Mode 1 sets the file's date and time from the stamp text; any other mode
// writes them over the first 17 characters of it. Results: 0 done; 2 when
// the attributes cannot be read; DOS's error code when the open is refused;
// -1 for a stamp text shorter than 17 characters (the text stays as it was).
int16_t ReadOrSetFileStamp(platform::Dos& dos, int mode, std::string& stamp,
                           const std::string& path);
// Whether the path (up to 1,023 characters) names an existing directory or
// drive root ("\", "X:\"). Wildcards: whether any match is a directory.
bool IsExistingDirectory(platform::Dos& dos, const std::string& path);
// The part of a source's attribute word that its copy takes: read-only,
// hidden, system and archive (a directory or volume bit never).
inline constexpr uint16_t kCopiedAttributes = platform::fileattr::ReadOnly |
                                              platform::fileattr::Hidden |
                                              platform::fileattr::System |
                                              platform::fileattr::Archive;
// Copies source onto destination with the source's attribute word, date and
// time; 0 on success, -1 on failure. The copy goes to a new file that takes
// the destination's name only when complete, so a failed copy leaves an
// existing destination as it was and leaves no file under a new name.
// followLinks: a symbolic link at the destination's name stays and the file
// it names is replaced (a data file); false: the link itself is replaced by
// the copy and what it names is never written (a copy made as output).
int16_t CopyFileKeepDate(platform::Dos& dos, const std::string& source,
                         const std::string& destination, bool followLinks = true);
// The full path of the running program.
std::string GetOwnProgramPath(const platform::Machine& m);
// The high and low byte (0 to 255) of a value taken as an unsigned 16-bit word.
void SplitWord(int value, int& high, int& low);
void SplitWord(int value, int16_t& high, int16_t& low);

// ---- Further services of the library ----

// A name in the directory of a path: the path up to its last separator
// ("\\", "/" or a drive's ":"), then the name.
std::string SiblingPath(const std::string& path, std::string_view name);

// Whether any entry matches the path (an ordinary, read-only, hidden or
// system file; no directory).
bool IsExistingFile(platform::Dos& dos, const std::string& path);
// The file entries DOS has (its FILES setting), handles of the program included.
int CountFileHandles(platform::Dos& dos);
// Flag 1 sets, any other flag clears the bit; the attribute as written, -1
// when the attributes cannot be read. The DOS layer keeps read-only, hidden,
// system and archive; bit 80h is written but not kept.
int SetReadOnlyAttribute(platform::Dos& dos, int flag, const std::string& path);
int SetHiddenAttribute(platform::Dos& dos, int flag, const std::string& path);
int SetAttributeBit7(platform::Dos& dos, int flag, const std::string& path);

// The library's own memory and buffers.
class FileLibrary {
public:
    // Once per run: sets aside the size rounded up to a multiple of 32 bytes,
    // at least 8,192, out of the program's free memory (the 640 KB a DOS
    // program has at most); 0 when done, -1 when that much is not free. A
    // later call after one that succeeded changes nothing and returns -1.
    int16_t ReserveWorkMemory(int64_t size);
    size_t reservedBytes() const { return reservedSize_; }

    // The extended file control block: marker FFh, the attribute, the
    // default drive (0) and a name of eleven question marks, all else zero.
    void PrepareWildcardControlBlock(int attribute);
    std::array<uint8_t, 44> wildcardControlBlock{};

    // Copies a path of 1 to 64 characters into the zero-terminated path
    // buffer: 0; -1 for an empty or longer path (the buffer is not changed).
    int16_t CopyPathToBuffer(const std::string& path);
    std::array<char, kServicePathLength + 1> pathBuffer{};

private:
    std::unique_ptr<char[]> reserved_;
    size_t reservedSize_ = 0;
};

}  // namespace core
