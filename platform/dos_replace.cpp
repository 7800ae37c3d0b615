// The replace protocol: a whole file written anew goes to a work file
// beside it and takes its place by rename only when complete; a complete
// file made beside another takes its place the same way (the pair copies);
// the work files of rewrites cut short are removed.

#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/dos_impl.h"

namespace platform {

using namespace doshost;

namespace {

// The file a replacement of the host path replaces: a symbolic link stays a
// link and the file it names is replaced (followLinks), or the link itself
// is (followLinks false; what it names is left alone); a link to nothing
// is replaced by the new file. exists: a file is there to be replaced.
int ReplacedTarget(std::string& target, bool followLinks, struct stat& st, bool& exists) {
    exists = ::lstat(target.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        if (!followLinks) {
            exists = false;
        } else if (char* real = ::realpath(target.c_str(), nullptr)) {
            target = real;
            ::free(real);
            exists = ::lstat(target.c_str(), &st) == 0;
        } else {
            exists = false;
        }
    }
    if (exists && !S_ISREG(st.st_mode)) return DOS_ACCESS_DENIED;
    if (exists && !(st.st_mode & S_IWUSR)) return DOS_ACCESS_DENIED;
    return DOS_OK;
}

// Holds the file at target deny-write on a descriptor of its own (lockFd,
// -1 when the file went meanwhile); another holder's lock is the failure.
int HoldDenyWrite(const std::string& target, struct stat& st, int& lockFd) {
    lockFd = -1;
    for (int attempt = 0; lockFd < 0; ++attempt) {
        if (attempt == kLockedOpenAttempts) return DOS_SHARING_VIOLATION;
        if (int e = OpenRegular(target, O_RDONLY, false, lockFd, st)) {
            if (e == DOS_FILE_NOT_FOUND) return DOS_OK;  // removed meanwhile: nothing to hold
            return e;
        }
        if (int e = TryLock(lockFd, true)) {
            ::close(lockFd);
            lockFd = -1;
            return e;
        }
        if (!NameLeadsTo(target, st, false)) {
            ::close(lockFd);
            lockFd = -1;
        }
    }
    return DOS_OK;
}

}  // namespace

std::string Dos::Impl::workFileName() {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s = "~NV";
    std::uniform_int_distribution<int> pick(0, 35);
    for (int i = 0; i < 5; ++i) s += digits[pick(rng)];
    return s + ".$$$";
}

int Dos::beginReplace(const std::string& path, int& handle, bool followLinks,
                      Durability durability) {
    handle = -1;
    std::string target;
    char drive = 0;
    if (int e = impl_->resolve(path, target, &drive)) return e;
    struct stat st;
    bool exists = false;
    if (int e = ReplacedTarget(target, followLinks, st, exists)) return e;
    if (impl_->freeSlot() < 0) return DOS_TOO_MANY_FILES;

    // The old file is held deny-write until the new one has taken its place,
    // unless this program holds it open already (a command that read it and
    // writes it anew); another holder's lock stops the rewrite.
    int lockFd = -1;
    if (exists && !impl_->ownHandleOn(st))
        if (int e = HoldDenyWrite(target, st, lockFd)) return e;

    // The work file: made exclusively beside the target, locked for as long
    // as it is written, so that the clean-up of a later start leaves it alone.
    const std::string dir = target.substr(0, target.rfind('/') + 1);
    int fd = -1;
    std::string work;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        work = dir + impl_->workFileName();
        impl_->step(DiskStep::Create, work);
        fd = ::open(work.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            const int e = DosErrorForErrno(errno);
            if (lockFd >= 0) ::close(lockFd);
            return e;
        }
        struct stat ws;
        if (::fstat(fd, &ws) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
            !NameLeadsTo(work, ws, false)) {
            ::close(fd);  // taken by a clean-up meanwhile: another name
            fd = -1;
        }
    }
    if (fd < 0) {
        if (lockFd >= 0) ::close(lockFd);
        return DOS_FILE_EXISTS;
    }
    handle = impl_->install(fd, work, drive, Access::ReadWrite, true, target);
    impl_->slot(handle)->lockFd = lockFd;
    impl_->slot(handle)->synced = durability == Durability::Synced;
    return DOS_OK;
}

int Dos::commitReplace(int handle) {
    auto* h = impl_->slot(handle);
    if (!h || !h->replace) return DOS_INVALID_HANDLE;
    int e = DOS_OK;
    struct stat st;
    uint8_t bits = fileattr::Archive;
    const bool old = h->lockFd >= 0 ? ::fstat(h->lockFd, &st) == 0
                                    : ::lstat(h->target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (!old || (st.st_mode & S_IWUSR)) impl_->step(DiskStep::SetAttributes, h->host);
    if (old) {
        if (!(st.st_mode & S_IWUSR)) {
            e = DOS_ACCESS_DENIED;
        } else {
            bits |= h->lockFd >= 0 ? StoredBitsFd(h->lockFd) : StoredBits(h->target);
            StoreBitsFd(h->fd, bits);
            if (::fchown(h->fd, st.st_uid, st.st_gid) != 0) {
                // Only the owner's own files or root may change hands; keep ours.
            }
            if (::fchmod(h->fd, st.st_mode & 07777) != 0) e = DosErrorForErrno(errno);
        }
    } else {
        StoreBitsFd(h->fd, bits);
    }
    if (e == DOS_OK && h->synced) {
        impl_->step(DiskStep::Sync, h->host);
        if (::fsync(h->fd) != 0) e = DosErrorForErrno(errno);
    }
    if (e == DOS_OK) impl_->step(DiskStep::Rename, h->target);
    if (e == DOS_OK && ::rename(h->host.c_str(), h->target.c_str()) != 0) e = DosErrorForErrno(errno);
    if (e != DOS_OK) {
        abortReplace(handle);
        return e;
    }
    if (h->synced) {
        std::string dir = h->target.substr(0, h->target.rfind('/') + 1);
        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            impl_->step(DiskStep::Sync, dir);
            (void)::fsync(dfd);
            ::close(dfd);
        }
    }
    // The new file stands under the name: the old one's lock may go.
    ::close(h->fd);
    if (h->lockFd >= 0) ::close(h->lockFd);
    *h = Impl::OpenFile{};
    return DOS_OK;
}

void Dos::abortReplace(int handle) {
    auto* h = impl_->slot(handle);
    if (!h || !h->replace) return;
    ::close(h->fd);
    impl_->step(DiskStep::Remove, h->host);
    ::unlink(h->host.c_str());
    if (h->lockFd >= 0) ::close(h->lockFd);
    *h = Impl::OpenFile{};
}

int Dos::replacedPath(const std::string& path, bool followLinks, std::string& host) const {
    if (int e = impl_->resolve(path, host)) return e;
    struct stat st;
    bool exists = false;
    return ReplacedTarget(host, followLinks, st, exists);
}

int Dos::replaceWith(const std::string& from, const std::string& to, bool followLinks) {
    std::string source, target;
    char fromDrive = 0, toDrive = 0;
    if (int e = impl_->resolve(from, source, &fromDrive)) return e;
    if (int e = impl_->resolve(to, target, &toDrive)) return e;
    if (fromDrive && toDrive && fromDrive != toDrive) return DOS_NOT_SAME_DEVICE;
    struct stat ss;
    if (::lstat(source.c_str(), &ss) != 0) return DosErrorForErrno(errno);
    if (!S_ISREG(ss.st_mode)) return DOS_ACCESS_DENIED;
    struct stat st;
    bool exists = false;
    if (int e = ReplacedTarget(target, followLinks, st, exists)) return e;
    int lockFd = -1;
    if (exists && !impl_->ownHandleOn(st))
        if (int e = HoldDenyWrite(target, st, lockFd)) return e;
    int e = DOS_OK;
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) e = DosErrorForErrno(errno);
    if (e == DOS_OK && exists) {
        impl_->step(DiskStep::SetAttributes, source);
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Only the owner's own files or root may change hands; keep ours.
        }
        if (::fchmod(fd, st.st_mode & 07777) != 0) e = DosErrorForErrno(errno);
    }
    if (e == DOS_OK) impl_->step(DiskStep::Sync, source);
    if (e == DOS_OK && ::fsync(fd) != 0) e = DosErrorForErrno(errno);
    if (fd >= 0) ::close(fd);
    if (e == DOS_OK) impl_->step(DiskStep::Rename, target);
    if (e == DOS_OK && ::rename(source.c_str(), target.c_str()) != 0) e = DosErrorForErrno(errno);
    if (e == DOS_OK) {
        const std::string dir = target.substr(0, target.rfind('/') + 1);
        const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            impl_->step(DiskStep::Sync, dir);
            (void)::fsync(dfd);
            ::close(dfd);
        }
    }
    if (lockFd >= 0) ::close(lockFd);
    return e;
}

namespace {

// The names beginReplace gives its work files: ~NV, five of 0-9 and A-Z, .$$$.
bool IsWorkFileName(const std::string& name) {
    if (name.size() != 12 || name.compare(0, 3, "~NV") != 0 || name.compare(8, 4, ".$$$") != 0)
        return false;
    for (size_t i = 3; i < 8; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'A' && name[i] <= 'Z'))) return false;
    return true;
}

}  // namespace

int Dos::removeStaleWorkFiles(const std::string& pathInDir) {
    std::string host;
    if (impl_->resolve(pathInDir, host) != DOS_OK) return 0;
    const std::string dir = host.substr(0, host.rfind('/') + 1);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d))
        if (IsWorkFileName(e->d_name)) names.push_back(e->d_name);
    ::closedir(d);
    int removed = 0;
    for (const std::string& name : names) {
        const std::string work = dir + name;
        int fd = -1;
        struct stat st;
        // Links and other kinds of file under such a name are not ours.
        if (OpenRegular(work, O_RDONLY, false, fd, st) != DOS_OK) continue;
        // A rewrite in progress holds its work file locked; a cut-short one
        // holds nothing. Removed while locked here, and only the file seen.
        if (TryLock(fd, true) == DOS_OK && NameLeadsTo(work, st, false)) {
            impl_->step(DiskStep::Remove, work);
            if (::unlink(work.c_str()) == 0) ++removed;
        }
        ::close(fd);
    }
    return removed;
}

}  // namespace platform
