#include "core/file_services.h"

#include <cstdio>
#include <new>
#include <vector>

#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/runtime_failure.h"

namespace core {

namespace {
using platform::Dos;

// Search attributes of the directory test (read-only, hidden, system,
// directory and the two top bits) and of the file test (the same less the
// directory bit).
constexpr uint8_t kDirectorySearch = 0xD7;
constexpr uint8_t kFileSearch = 0xC7;
constexpr size_t kCopyBufferSizes[] = {65520, 16384};
constexpr size_t kFixedCopyBuffer = 1024;
// FILES=20: the DOS layer's 15 handles and the five standard ones.
constexpr int kDosFilesSetting = 20;
constexpr size_t kConventionalMemory = 655360;

// Errors DOS hands to the critical-error handler rather than to the caller.
bool IsCriticalError(int dosError) {
    return dosError == platform::DOS_NOT_READY || dosError == platform::DOS_WRITE_PROTECTED ||
           dosError == platform::DOS_GENERAL_FAILURE;
}

// In the services without the trap a critical error reaches the error handler.
void ThrowIfCritical(int dosError, const std::string& what) {
    if (IsCriticalError(dosError))
        throw platform::RuntimeFailure(platform::FailureForDosError(dosError), what);
}

// A handle that is closed (or, for a replacement, abandoned) when it goes.
class Handle {
public:
    explicit Handle(Dos& dos) : dos_(dos) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    int& id() { return id_; }
    void close() {
        if (id_ >= 0) dos_.close(id_);
        id_ = -1;
    }
    void release() { id_ = -1; }

private:
    Dos& dos_;
    int id_ = -1;
};

// A name as the long-name services take it: up to the first zero byte.
std::string UpToZero(const std::string& s) { return s.substr(0, s.find('\0')); }

// A DOS path holds at most 64 characters. A host path ("/home/...") is this
// machine's own name for a file and may be as long as the long-name services
// take; cutting it at 64 would make a file in a deep host directory look
// missing.
bool FitsServiceBuffer(const std::string& path) {
    if (path.empty()) return false;
    return path.size() <= (path[0] == '/' ? kLongPathLength : kServicePathLength);
}

// The two-digit field of a stamp text at a 0-based position, digits not checked.
int StampField(const std::string& stamp, size_t at) {
    return 10 * (static_cast<unsigned char>(stamp[at]) - 48) +
           (static_cast<unsigned char>(stamp[at + 1]) - 48);
}

std::string FormatStamp(uint16_t date, uint16_t time) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    platform::UnpackDosDate(date, year, month, day);
    platform::UnpackDosTime(time, hour, minute, second);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d", day % 100, month % 100,
                  year % 100, hour % 100, minute % 100, second % 100);
    return text;
}

// The directory-entry words of a stamp text: years 80 to 99 are 1980 to
// 1999, 00 to 79 are 2000 to 2079; month and day keep their low bits, the
// second is halved. Like DOS, nothing else is checked.
void ParseStamp(const std::string& stamp, uint16_t& date, uint16_t& time) {
    const int day = StampField(stamp, 0), month = StampField(stamp, 3);
    const int year2 = StampField(stamp, 6), hour = StampField(stamp, 9);
    const int minute = StampField(stamp, 12), second = StampField(stamp, 15);
    const int year = year2 >= 80 ? 1900 + year2 : 2000 + year2;
    date = static_cast<uint16_t>((year - 1980) * 512 + (month & 15) * 32 + (day & 31));
    time = static_cast<uint16_t>(hour * 2048 + minute * 32 + (second >> 1));
}

int SetAttributeBit(Dos& dos, int flag, const std::string& path, uint8_t bit) {
    uint16_t attr = 0;
    const int e = dos.getAttributes(path, attr);
    ThrowIfCritical(e, path);
    if (e != platform::DOS_OK) return -1;
    const uint8_t written = static_cast<uint8_t>(flag == 1 ? (attr | bit) : (attr & ~bit));
    ThrowIfCritical(dos.setAttributes(path, written), path);
    return written;
}

// A found entry the counting services take: no hidden or system file, no
// volume label, no directory.
bool IsPlainFile(const platform::FindEntry& f) {
    return (f.attr & (platform::fileattr::Hidden | platform::fileattr::System |
                      platform::fileattr::Volume | platform::fileattr::Directory)) == 0;
}

// The copy loop of CopyFileKeepDate over open handles; false on any failure.
bool CopyContents(Dos& dos, int from, int to) {
    std::unique_ptr<char[]> taken;
    size_t size = 0;
    for (size_t want : kCopyBufferSizes) {
        taken.reset(new (std::nothrow) char[want]);
        if (taken) {
            size = want;
            break;
        }
    }
    char fixed[kFixedCopyBuffer];
    char* buffer = taken ? taken.get() : fixed;
    if (!taken) size = kFixedCopyBuffer;
    for (;;) {
        size_t got = 0, put = 0;
        if (dos.read(from, buffer, size, got) != platform::DOS_OK) return false;
        if (got == 0) return true;
        if (dos.write(to, buffer, got, put) != platform::DOS_OK || put < got) return false;
        if (got < size) return true;
    }
}
}  // namespace

int32_t CountMatchingFiles(Dos& dos, const std::string& pattern) {
    std::vector<platform::FindEntry> found;
    const int e = dos.find(pattern, 0, found);
    ThrowIfCritical(e, pattern);
    if (e != platform::DOS_OK) return 0;
    int32_t count = 0;
    for (const auto& f : found)
        if (IsPlainFile(f)) ++count;
    return count;
}

int32_t SumMatchingFileSizes(Dos& dos, const std::string& pattern) {
    if (!FitsServiceBuffer(pattern)) return 0;
    std::vector<platform::FindEntry> found;
    const int e = dos.find(pattern, 0, found);
    ThrowIfCritical(e, pattern);
    if (e != platform::DOS_OK) return 0;
    uint32_t total = 0;
    for (const auto& f : found)
        if (IsPlainFile(f)) total += f.size;
    return static_cast<int32_t>(total);
}

int32_t ReadDiskFreeBytes(Dos& dos, int drive) {
    platform::DiskFree df;
    const int e = dos.diskFree(drive, df);
    ThrowIfCritical(e, "drive " + std::to_string(drive));
    if (e != platform::DOS_OK) return -1;
    const uint32_t cluster = (df.sectorsPerCluster * df.bytesPerSector) & 0xFFFF;
    return static_cast<int32_t>(cluster * df.freeClusters);
}

bool HasDiskRoomFor(Dos& dos, const std::string& pattern) {
    platform::DiskFree df;
    const int e = dos.diskFree(0, df);
    ThrowIfCritical(e, "current drive");
    const uint32_t freeBytes =
        e == platform::DOS_OK ? df.sectorsPerCluster * df.freeClusters * df.bytesPerSector : 0;
    const int64_t total = SumMatchingFileSizes(dos, pattern);
    // The test free / 1000 - total / 1000 >= 0.005 in whole bytes.
    return int64_t(freeBytes) - total >= 5;
}

int16_t ReadFileAttributeWord(Dos& dos, const std::string& path) {
    if (!FitsServiceBuffer(path)) return -1;
    uint16_t attr = 0;
    const int e = dos.getAttributes(path, attr);
    ThrowIfCritical(e, path);
    return e == platform::DOS_OK ? static_cast<int16_t>(attr) : -1;
}

int16_t ReadOrSetFileStamp(Dos& dos, int mode, std::string& stamp, const std::string& path) {
    if (ReadFileAttributeWord(dos, path) == -1) return 2;
    Handle file(dos);
    const int e = dos.open(path, mode == 1 ? platform::Access::ReadWrite : platform::Access::Read,
                           platform::Share::Compat, file.id());
    ThrowIfCritical(e, path);
    if (e != platform::DOS_OK) return static_cast<int16_t>(e);
    if (stamp.size() < kStampLength) return -1;
    uint16_t date = 0, time = 0;
    if (mode == 1) {
        ParseStamp(stamp, date, time);
        return static_cast<int16_t>(dos.setStamp(file.id(), date, time));
    }
    const int g = dos.getStamp(file.id(), date, time);
    if (g != platform::DOS_OK) return static_cast<int16_t>(g);
    stamp.replace(0, kStampLength, FormatStamp(date, time));
    return 0;
}

bool IsExistingDirectory(Dos& dos, const std::string& path) {
    // Every error, critical ones included, answers "no directory".
    const std::string p = UpToZero(path);
    if (p.empty() || p.size() > kLongPathLength) return false;
    int drive = -1;
    if (p == "\\") {
        drive = 0;
    } else if (p.size() == 3 && p[1] == ':') {
        const char letter = static_cast<char>(p[0] >= 'a' && p[0] <= 'z' ? p[0] - 32 : p[0]);
        drive = letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : 255;
    }
    if (drive >= 0) {
        platform::DiskFree df;
        return dos.diskFree(drive, df) == platform::DOS_OK;
    }
    std::vector<platform::FindEntry> found;
    if (dos.find(p, kDirectorySearch, found) != platform::DOS_OK) return false;
    for (const auto& f : found)
        if (f.attr & platform::fileattr::Directory) return true;
    return false;
}

int16_t CopyFileKeepDate(Dos& dos, const std::string& source, const std::string& destination,
                         bool followLinks) {
    // Every failure, critical ones included, gives -1 without a prompt.
    const std::string from = UpToZero(source), to = UpToZero(destination);
    if (from.empty() || from.size() > kLongPathLength) return -1;
    Handle in(dos);
    if (dos.open(from, platform::Access::Read, platform::Share::Compat, in.id()) !=
        platform::DOS_OK)
        return -1;
    uint16_t attr = 0;
    if (dos.getAttributes(from, attr) != platform::DOS_OK) return -1;
    if (to.empty() || to.size() > kLongPathLength) return -1;
    // The copy is written to a work file beside the destination, which
    // takes the destination's name only when it is complete.
    Handle out(dos);
    if (dos.beginReplace(to, out.id(), followLinks) != platform::DOS_OK) return -1;
    if (!CopyContents(dos, in.id(), out.id())) return -1;  // the work file goes with out
    uint16_t date = 0, time = 0;
    if (dos.getStamp(in.id(), date, time) != platform::DOS_OK) return -1;
    if (dos.setStamp(out.id(), date, time) != platform::DOS_OK) return -1;
    in.close();
    const int committed = dos.commitReplace(out.id());
    out.release();  // the commit ended the handle either way
    if (committed != platform::DOS_OK) return -1;
    // The copy takes the source's attribute word, read-only included.
    if (dos.setAttributes(to, attr & kCopiedAttributes) != platform::DOS_OK) return -1;
    return 0;
}

std::string GetOwnProgramPath(const platform::Machine& m) { return m.ownPath(); }

void SplitWord(int value, int& high, int& low) {
    const uint16_t word = static_cast<uint16_t>(value);
    high = word >> 8;
    low = word & 0xFF;
}

void SplitWord(int value, int16_t& high, int16_t& low) {
    int h = 0, l = 0;
    SplitWord(value, h, l);
    high = static_cast<int16_t>(h);
    low = static_cast<int16_t>(l);
}

// ---- Further services ----

std::string SiblingPath(const std::string& path, std::string_view name) {
    const size_t sep = path.find_last_of("\\/:");
    std::string out = sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
    out += name;
    return out;
}

bool IsExistingFile(Dos& dos, const std::string& path) {
    const std::string p = UpToZero(path);
    if (p.empty() || p.size() > kLongPathLength) return false;
    std::vector<platform::FindEntry> found;
    if (dos.find(p, kFileSearch, found) != platform::DOS_OK) return false;
    for (const auto& f : found)
        if (!(f.attr & platform::fileattr::Directory)) return true;
    return false;
}

int CountFileHandles(Dos&) { return kDosFilesSetting; }

int SetReadOnlyAttribute(Dos& dos, int flag, const std::string& path) {
    return SetAttributeBit(dos, flag, path, platform::fileattr::ReadOnly);
}

int SetHiddenAttribute(Dos& dos, int flag, const std::string& path) {
    return SetAttributeBit(dos, flag, path, platform::fileattr::Hidden);
}

int SetAttributeBit7(Dos& dos, int flag, const std::string& path) {
    return SetAttributeBit(dos, flag, path, 0x80);
}

int16_t FileLibrary::ReserveWorkMemory(int64_t size) {
    if (reserved_) return -1;
    uint64_t want = size < 0 ? uint64_t(0xFFFFFFFFu & uint64_t(size)) : uint64_t(size);
    want = (want + 31) / 32 * 32;
    if (want < 8192) want = 8192;
    if (want > kConventionalMemory) return -1;
    reserved_.reset(new (std::nothrow) char[want]);
    if (!reserved_) return -1;
    reservedSize_ = want;
    return 0;
}

void FileLibrary::PrepareWildcardControlBlock(int attribute) {
    wildcardControlBlock.fill(0);
    wildcardControlBlock[0] = 0xFF;
    wildcardControlBlock[6] = static_cast<uint8_t>(attribute);
    wildcardControlBlock[7] = 0;  // the default drive
    for (int i = 0; i < 11; ++i) wildcardControlBlock[size_t(8 + i)] = '?';
}

int16_t FileLibrary::CopyPathToBuffer(const std::string& path) {
    if (!FitsServiceBuffer(path)) return -1;
    pathBuffer.fill('\0');
    path.copy(pathBuffer.data(), path.size());
    return 0;
}

}  // namespace core
