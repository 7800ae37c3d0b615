// Directories, space and attributes: whole files removed and renamed,
// the attribute bits, the directory search and the free space of a drive.

#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_impl.h"

namespace platform {

using namespace doshost;

namespace {

// The bits are one byte in the user namespace of extended attributes, which ordinary processes may
// write. The path and descriptor helpers share this name, so bits stored through an open handle
// are found again by path.
constexpr const char* kAttrName = "user.dos.attrib";
// Read-only and directory are left out because they come from the file's mode. The mask is applied
// on reading as well as on writing, so a foreign bit in the stored byte does not reach a DOS
// attribute.
constexpr uint8_t kStoredBits = fileattr::Hidden | fileattr::System | fileattr::Archive;
// This is the largest signed 32-bit number: 3,000,000,000 free bytes are reported as
// 2,147,483,647.
constexpr uint64_t kFreeLimit = 0x7FFFFFFF;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Joins the stored bits with what the mode tells; st must be the stat of host. A file with Hidden
// and Archive stored (0x22) and no owner write bit gives 0x23. A directory drops a stored Archive
// bit.
uint8_t AttributesOf(const std::string& host, const struct stat& st) {
    uint8_t a = StoredBits(host);
    if (S_ISDIR(st.st_mode)) a = (a & (fileattr::Hidden | fileattr::System)) | fileattr::Directory;
    if (!(st.st_mode & S_IWUSR)) a |= fileattr::ReadOnly;
    return a;
}

// Adds up the lengths of the regular files in the whole tree, leaving out symbolic links. The tree
// is walked anew on each call, so the cost grows with the number of files.
uint64_t BytesUsedUnder(const std::string& dir) {
    namespace fs = std::filesystem;
    uint64_t used = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (it->is_regular_file(ec2) && !it->is_symlink(ec2)) used += it->file_size(ec2);
    }
    return used;
}

}  // namespace

namespace doshost {

// An absent attribute, a host file system without them, or a value that is not exactly one byte
// long reads as no bits set.
uint8_t StoredBits(const std::string& host) {
    uint8_t b = 0;
    if (::getxattr(host.c_str(), kAttrName, &b, 1) != 1) return 0;
    return b & kStoredBits;
}

uint8_t StoredBitsFd(int fd) {
    uint8_t b = 0;
    if (::fgetxattr(fd, kAttrName, &b, 1) != 1) return 0;
    return b & kStoredBits;
}

// Replaces the whole stored byte, so a caller that wants to keep earlier bits must merge them
// first, as Dos::write does. A failure is ignored here, while setAttributes reports one.
void StoreBitsFd(int fd, uint8_t bits) {
    bits &= kStoredBits;
    (void)::fsetxattr(fd, kAttrName, &bits, 1, 0);
}

}  // namespace doshost

// The drive must have an entry in capacity; callers look for it first. With a capacity of 1000 and
// 300 bytes used the answer is 700. With 1200 used it is 0, where the unsigned subtraction would
// wrap round.
uint64_t Dos::Impl::freeOnCapacity(char drive) const {
    auto cap = capacity.find(drive);
    auto dir = drives.find(drive);
    if (dir == drives.end()) return 0;
    uint64_t used = BytesUsedUnder(dir->second);
    return used >= cap->second ? 0 : cap->second - used;
}

int Dos::remove(const std::string& path) {
    std::string host;
    if (int e = impl_->resolve(path, host)) return e;
    struct stat st;
    // lstat looks at the link itself, so a symbolic link to nothing can still be deleted.
    if (::lstat(host.c_str(), &st) != 0) return DosErrorForErrno(errno);
    if (S_ISDIR(st.st_mode)) return DOS_ACCESS_DENIED;
    struct stat target;
    // The read-only test and the lock probe go by the file a link names, though unlink below takes
    // away only the link. A link to nothing skips both.
    if (::stat(host.c_str(), &target) == 0) {
        if (!(target.st_mode & S_IWUSR)) return DOS_ACCESS_DENIED;
        // The probe opens the file afresh, so a lock held through one of this program's own
        // handles stops the deletion too. A DenyNone handle holds no lock and does not stop it.
        if (int e = ProbeLock(host, true)) return e;
    }
    impl_->step(DiskStep::Remove, host);
    if (::unlink(host.c_str()) != 0) return DosErrorForErrno(errno);
    return DOS_OK;
}

int Dos::rename(const std::string& from, const std::string& to) {
    std::string src, dst;
    char srcDrive = 0, dstDrive = 0;
    if (int e = impl_->resolve(from, src, &srcDrive)) return e;
    if (int e = impl_->resolve(to, dst, &dstDrive)) return e;
    struct stat st;
    if (::lstat(src.c_str(), &st) != 0) return DosErrorForErrno(errno);
    // A drive of 0 stands for no drive letter and skips this test. A missing source has already
    // been reported by now, ahead of a drive mismatch.
    if (srcDrive && dstDrive && srcDrive != dstDrive) return DOS_NOT_SAME_DEVICE;
    struct stat target;
    if (::stat(src.c_str(), &target) == 0) {
        if (!(target.st_mode & S_IWUSR)) return DOS_ACCESS_DENIED;
        if (!S_ISDIR(target.st_mode))
            if (int e = ProbeLock(src, true)) return e;
    }
    struct stat ds;
    // resolve matches case-blind, so renaming NORVAN.FIL to norvan.fil finds the existing entry.
    // The call then succeeds and the stored spelling stays. lstat makes a link to nothing count as
    // an existing target.
    if (::lstat(dst.c_str(), &ds) == 0) {
        // The same file under a name that differs only in case.
        if (ds.st_dev == st.st_dev && ds.st_ino == st.st_ino) return DOS_OK;
        return DOS_FILE_EXISTS;
    }
    impl_->step(DiskStep::Rename, dst);
    // RENAME_NOREPLACE has the kernel refuse a target that appeared after the lstat above, which
    // plain rename would overwrite.
    if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return DOS_OK;
    // EINVAL and ENOSYS mean that the file system or the kernel does not know the flag. Plain
    // rename then has only the earlier lstat to go by.
    if (errno != EINVAL && errno != ENOSYS) return DosErrorForErrno(errno);
    if (::rename(src.c_str(), dst.c_str()) != 0) return DosErrorForErrno(errno);
    return DOS_OK;
}

int Dos::getAttributes(const std::string& path, uint16_t& attr) {
    attr = 0;
    std::string host;
    if (int e = impl_->resolve(path, host)) return e;
    struct stat st;
    if (::stat(host.c_str(), &st) != 0) return DosErrorForErrno(errno);
    attr = AttributesOf(host, st);
    return DOS_OK;
}

int Dos::setAttributes(const std::string& path, uint16_t attr) {
    std::string host;
    if (int e = impl_->resolve(path, host)) return e;
    struct stat st;
    if (::stat(host.c_str(), &st) != 0) return DosErrorForErrno(errno);
    bool dir = S_ISDIR(st.st_mode);
    // The Directory bit is accepted on an existing directory, so a value read by getAttributes can
    // be written back. It cannot turn a file into a directory.
    if ((attr & fileattr::Volume) || ((attr & fileattr::Directory) && !dir)) return DOS_ACCESS_DENIED;
    mode_t old = st.st_mode & 07777;
    // Setting read-only clears the write bits of owner, group and others; clearing it gives back
    // the owner's alone. Mode 0664 becomes 0444 and then 0644.
    mode_t m = (attr & fileattr::ReadOnly) ? (old & ~mode_t(0222)) : (old | S_IWUSR);
    // An unchanged mode skips chmod, which would fail for a user who may write the file but does
    // not own it.
    auto setMode = [&] { return m == old || ::chmod(host.c_str(), m) == 0; };
    auto setBits = [&] {
        uint8_t bits = uint8_t(attr) & kStoredBits;
        // A host file system without extended attributes is no error: the bits are lost, but
        // read-only still works through the mode.
        return ::setxattr(host.c_str(), kAttrName, &bits, 1, 0) == 0 || errno == ENOTSUP ||
               errno == EOPNOTSUPP;
    };
    impl_->step(DiskStep::SetAttributes, host);
    // The stored bits need write permission, so they go while the file has it.
    bool ok = (attr & fileattr::ReadOnly) ? setBits() && setMode() : setMode() && setBits();
    // The && above stops at the first step that fails, so errno still belongs to that step.
    return ok ? DOS_OK : DosErrorForErrno(errno);
}

// Walks to the directory, keeps the entries that match the pattern and the attributes, and sorts
// them. out is emptied first and filled only on success.
int Dos::find(const std::string& filePattern, uint8_t searchAttr, std::vector<FindEntry>& out) const {
    out.clear();
    DosPath p;
    if (int e = ParseDosPath(filePattern, p)) return e;
    // A DOS path ending in a separator names nothing; a host path may be
    // written with a closing slash, as Linux users do.
    bool trailingSep = IsSeparator(filePattern.back()) && !p.host;
    std::string pattern = (p.parts.empty() || trailingSep) ? std::string() : p.parts.back();
    size_t dirParts = pattern.empty() ? p.parts.size() : p.parts.size() - 1;
    for (size_t i = 0; i < dirParts; ++i) {
        const std::string& part = p.parts[i];
        if (HasWildcard(part)) return DOS_PATH_NOT_FOUND;
        if (!p.host && part != "." && part != ".." && !IsValidDosName(DosComponent(part)))
            return DOS_BAD_NAME;
    }
    std::string dir;
    bool atRoot = false;
    if (int e = impl_->walk(p, dirParts, dir, atRoot)) return e;
    if (pattern.empty()) return DOS_FILE_NOT_FOUND;
    if (!p.host) {
        pattern = DosComponent(pattern);
        // An X in place of each wildcard lets the ordinary name rules check the pattern: *.FIL
        // passes as X.FIL, while ABCDEFGH* becomes nine letters and is refused.
        std::string plain = pattern;
        std::replace(plain.begin(), plain.end(), '*', 'X');
        std::replace(plain.begin(), plain.end(), '?', 'X');
        if (pattern != "." && pattern != ".." && !IsValidDosName(plain)) return DOS_BAD_NAME;
    }
    bool wild = HasWildcard(pattern);
    if (p.host && dir == "/") atRoot = true;

    auto allowed = [&](uint8_t a) {
        // Read-only and Archive never keep an entry out. With searchAttr 0x10 a directory passes,
        // but a hidden one (0x12) does not.
        uint8_t special = a & (fileattr::Hidden | fileattr::System | fileattr::Directory);
        return (special & ~searchAttr) == 0;
    };
    auto entryFor = [&](const std::string& name, const struct stat& st, const std::string& host) {
        FindEntry e;
        e.name = name;
        e.attr = AttributesOf(host, st);
        uint64_t bytes = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
        // The DOS size field has 32 bits, so a larger file shows FFFFFFFFh instead of its length
        // modulo 2^32.
        e.size = uint32_t(std::min<uint64_t>(bytes, 0xFFFFFFFFu));
        StampOf(st.st_mtime, e.date, e.time);
        e.hostPath = host;
        return e;
    };

    std::vector<FindEntry> found;
    DIR* d = ::opendir(dir.c_str());
    if (!d) {
        int e = DosErrorForErrno(errno);
        // The missing thing here is the directory, not a file in it, so the code is changed to say
        // so.
        return e == DOS_FILE_NOT_FOUND ? DOS_PATH_NOT_FOUND : e;
    }
    while (dirent* de = ::readdir(d)) {
        std::string name = de->d_name;
        if (name == "." || name == "..") continue;
        // Names DOS could not hold are reached only by their exact name.
        bool match = IsValidDosName(name) ? MatchDosWildcard(pattern, name)
                                          : (!wild && SameCaseBlind(pattern, name));
        if (!match) continue;
        std::string host = JoinPath(dir, name);
        struct stat st;
        // stat follows links, so a link to nothing is left out, as is an entry deleted since
        // readdir returned it.
        if (::stat(host.c_str(), &st) != 0) continue;
        FindEntry e = entryFor(name, st, host);
        if (allowed(e.attr)) found.push_back(std::move(e));
    }
    ::closedir(d);
    // readdir gives no fixed order; sorting by bytes makes the result repeatable.
    std::sort(found.begin(), found.end(),
              [](const FindEntry& a, const FindEntry& b) { return a.name < b.name; });
    // A subdirectory lists itself and its parent first, as DOS keeps them.
    if (!atRoot && (searchAttr & fileattr::Directory)) {
        // Each one is put at the front, so going through ".." first leaves "." ahead of it.
        for (const char* special : {"..", "."}) {
            std::string host = JoinPath(dir, special);
            struct stat st;
            if (MatchDosWildcard(pattern, special) && ::stat(host.c_str(), &st) == 0)
                found.insert(found.begin(), entryFor(special, st, host));
        }
    }
    if (found.empty()) return DOS_FILE_NOT_FOUND;
    out = std::move(found);
    return DOS_OK;
}

int Dos::diskFree(int drive, DiskFree& out) const {
    out = {};
    // Set before the checks, so that an early return leaves the invalid-drive mark in place.
    out.sectorsPerCluster = 0xFFFF;
    // 1 gives A, 3 gives C and 26 gives Z; a number outside 0 to 26 returns on the next line
    // before the letter is used.
    char letter = drive == 0 ? currentDrive() : char('A' + drive - 1);
    if (drive < 0 || drive > 26) return DOS_INVALID_DRIVE;
    std::string dir;
    if (int e = impl_->driveDir(letter, dir)) return e;
    uint64_t freeBytes = 0, totalBytes = 0;
    auto cap = impl_->capacity.find(letter);
    if (cap != impl_->capacity.end()) {
        freeBytes = impl_->freeOnCapacity(letter);
        totalBytes = cap->second;
    } else {
        struct statvfs vs;
        if (::statvfs(dir.c_str(), &vs) != 0) return DosErrorForErrno(errno);
        // f_bavail leaves out the blocks reserved for root, and both counts are in units of
        // f_frsize.
        freeBytes = uint64_t(vs.f_bavail) * vs.f_frsize;
        totalBytes = uint64_t(vs.f_blocks) * vs.f_frsize;
    }
    // Clusters of one byte: the product is the byte count itself, so a
    // file that fits is never refused for a rounding to whole clusters.
    out.sectorsPerCluster = 1;
    out.bytesPerSector = 1;
    out.freeClusters = uint32_t(std::min(freeBytes, kFreeLimit));
    out.totalClusters = uint32_t(std::min(totalBytes, kFreeLimit));
    return DOS_OK;
}

}  // namespace platform
