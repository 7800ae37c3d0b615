// Handles and locks: files opened, made, read and written through the
// handle table, DOS file sharing as flock() locks, and the stamps.

#include "platform/dos.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string>

#include "platform/dos_impl.h"

namespace platform {

using namespace doshost;

namespace {

// Compat holders share the file with one another, and DenyWrite shuts out both Compat and
// DenyWrite. DenyNone takes no lock, so it neither blocks others nor is stopped here.
int LockFor(int fd, Share share) {
    if (share == Share::DenyNone) return DOS_OK;
    return TryLock(fd, share == Share::DenyWrite);
}

// Device and inode together identify a file whatever name led to it, which holds for hard links
// and after a rename.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

namespace doshost {

// Converts to local time and keeps the result within what a packed date can hold: seven bits of
// year from 1980, so up to 2107. Earlier times, and ones localtime_r cannot convert, become 1
// January 1980, midnight. The upper end stops at 58 seconds because DOS seconds go in steps of
// two.
void StampOf(time_t t, uint16_t& date, uint16_t& time) {
    struct tm tm {};
    if (!::localtime_r(&t, &tm) || tm.tm_year + 1900 < 1980) {
        date = PackDosDate(1980, 1, 1);
        time = 0;
        return;
    }
    if (tm.tm_year + 1900 > 2107) {
        date = PackDosDate(2107, 12, 31);
        time = PackDosTime(23, 59, 58);
        return;
    }
    date = PackDosDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    time = PackDosTime(tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// Never waits for another holder. The lock belongs to the open file description, so it lasts until
// the descriptor is closed, and a second open of the same file conflicts with it even within this
// process.
int TryLock(int fd, bool exclusive) {
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return DOS_OK;
    return DosErrorForErrno(errno);
}

// Asks whether the lock could be had and gives it up again at the close, so the answer holds only
// for that moment. O_NONBLOCK keeps a FIFO from making the open wait.
int ProbeLock(const std::string& host, bool exclusive) {
    int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return DOS_OK;  // nothing to lock (a dangling link, a device)
    int e = TryLock(fd, exclusive);
    ::close(fd);
    return e;
}

// Looks the name up again after a lock was taken. Between the open and the lock another process
// may rename a new file over the name; the lock would then be on the old file and protect nothing
// that later opens see.
bool NameLeadsTo(const std::string& host, const struct stat& opened, bool followLinks) {
    struct stat now;
    const int r = followLinks ? ::stat(host.c_str(), &now) : ::lstat(host.c_str(), &now);
    return r == 0 && SameFile(now, opened);
}

// On success st describes the file actually opened; on failure fd is -1. The type is tested before
// the open, so that a FIFO or device is refused untouched, and again on the descriptor, because
// the name may have changed in between.
int OpenRegular(const std::string& host, int flags, bool followLinks, int& fd, struct stat& st) {
    fd = -1;
    const int r = followLinks ? ::stat(host.c_str(), &st) : ::lstat(host.c_str(), &st);
    if (r != 0) return DosErrorForErrno(errno);
    if (!S_ISREG(st.st_mode)) return DOS_ACCESS_DENIED;
    fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
    // ELOOP is what O_NOFOLLOW gives for a symbolic link, and ENXIO is what a FIFO without a
    // reader gives to a non-blocking open for writing. Both count as not a regular file.
    if (fd < 0) return errno == ELOOP || errno == ENXIO ? DOS_ACCESS_DENIED : DosErrorForErrno(errno);
    int e = ::fstat(fd, &st) != 0 ? DosErrorForErrno(errno) : DOS_OK;
    if (e == DOS_OK && !S_ISREG(st.st_mode)) e = DOS_ACCESS_DENIED;
    if (e != DOS_OK) {
        ::close(fd);
        fd = -1;
        return e;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return DOS_OK;
}

}  // namespace doshost

// Turns a DOS handle into its table entry, or null when the number is out of range or the entry is
// free. The entry is cleared when the handle is closed, so the pointer must not be used after
// that.
Dos::Impl::OpenFile* Dos::Impl::slot(int handle) {
    int i = handle - kFirstHandle;
    if (i < 0 || i >= int(kMaxHandles) || handles[size_t(i)].fd < 0) return nullptr;
    return &handles[size_t(i)];
}

int Dos::Impl::freeSlot() const {
    for (size_t i = 0; i < kMaxHandles; ++i)
        if (handles[i].fd < 0) return int(i);
    return -1;
}

// Takes over fd. A free entry must exist: open, create and createNew check freeSlot before they
// touch the disk, so no file is made that could not get a handle. archived false makes the first
// write set the Archive bit; a non-empty replaceTarget marks a work file, which close will delete.
int Dos::Impl::install(int fd, const std::string& host, char drive, Access access,
                       bool archived, const std::string& replaceTarget) {
    int i = freeSlot();
    OpenFile& f = handles[size_t(i)];
    f.fd = fd;
    f.host = host;
    f.drive = drive;
    f.access = access;
    f.archived = archived;
    f.replace = !replaceTarget.empty();
    f.target = replaceTarget;
    return kFirstHandle + i;
}

// Compares the files themselves, so a handle opened under another name or through a link counts
// too.
bool Dos::Impl::ownHandleOn(const struct stat& st) const {
    for (const auto& h : handles) {
        struct stat hs;
        if (h.fd >= 0 && ::fstat(h.fd, &hs) == 0 && hs.st_dev == st.st_dev && hs.st_ino == st.st_ino)
            return true;
    }
    return false;
}

// Closing the descriptors is what drops their locks; the list is emptied so that a second call
// does not close the numbers again.
void Dos::Impl::releaseOtherLocks() {
    for (int fd : otherLocks) ::close(fd);
    otherLocks.clear();
}

int Dos::open(const std::string& path, Access access, Share share, int& handle,
               bool followLinks) {
    handle = -1;
    std::string host;
    char drive = 0;
    if (int e = impl_->resolve(path, host, &drive)) return e;
    if (impl_->freeSlot() < 0) return DOS_TOO_MANY_FILES;
    int flags = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
    // A round is repeated only when the name led elsewhere by the time the lock was held. The
    // limit keeps a file that is replaced over and over from holding the program here; it then
    // ends as a sharing violation.
    for (int attempt = 0; attempt < kLockedOpenAttempts; ++attempt) {
        int fd = -1;
        struct stat st;
        // A directory opens as access denied, as under DOS.
        if (int e = OpenRegular(host, flags, followLinks, fd, st)) return e;
        // The read-only attribute holds for root too.
        int e = access != Access::Read && !(st.st_mode & S_IWUSR) ? int(DOS_ACCESS_DENIED)
                                                                   : LockFor(fd, share);
        if (e != DOS_OK) {
            ::close(fd);
            return e;
        }
        // DenyNone holds no lock that could be on the wrong file, so it needs no second look.
        if (share != Share::DenyNone && !NameLeadsTo(host, st, followLinks)) {
            ::close(fd);  // replaced or removed meanwhile: open what the name holds now
            continue;
        }
        handle = impl_->install(fd, host, drive, access, false);
        return DOS_OK;
    }
    return DOS_SHARING_VIOLATION;
}

// Opens and empties an existing file, or makes a new one. The order is lock, check the name,
// truncate, store the bits, then drop write permission, so a refused lock leaves the old contents
// whole.
int Dos::create(const std::string& path, uint16_t attr, Share share, int& handle) {
    handle = -1;
    std::string host;
    char drive = 0;
    if (int e = impl_->resolve(path, host, &drive)) return e;
    if (attr & (fileattr::Volume | fileattr::Directory)) return DOS_ACCESS_DENIED;
    if (impl_->freeSlot() < 0) return DOS_TOO_MANY_FILES;
    for (int attempt = 0; attempt < kLockedOpenAttempts; ++attempt) {
        struct stat st;
        int fd = -1;
        // stat follows links, so a link to an existing file leads to that file being emptied. A
        // link to nothing counts as not existing, and the exclusive open below then refuses it.
        const bool existed = ::stat(host.c_str(), &st) == 0;
        if (existed) {
            // Not O_TRUNC: another holder's lock must be seen before the contents go.
            if (int e = OpenRegular(host, O_RDWR, true, fd, st)) return e;
            if (!(st.st_mode & S_IWUSR)) {
                ::close(fd);
                return DOS_ACCESS_DENIED;
            }
        } else {
            // A new file is made exclusively, never through a symbolic link
            // (a link to nothing would have its target created).
            impl_->step(DiskStep::Create, host);
            // The process umask narrows 0666, as for other files newly made on the host.
            fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 && errno == EEXIST) {
                struct stat l;
                if (::lstat(host.c_str(), &l) == 0 && S_ISLNK(l.st_mode)) return DOS_ACCESS_DENIED;
                continue;  // made by someone else meanwhile: open it as it is
            }
            if (fd < 0) return DosErrorForErrno(errno);
            ::fstat(fd, &st);
        }
        int e = LockFor(fd, share);
        // DenyNone takes no lock itself, yet truncating would still destroy a file that someone
        // holds deny-write. The shared probe finds such a holder and lets Compat holders pass.
        if (e == DOS_OK && share == Share::DenyNone && existed) e = ProbeLock(host, false);
        if (e == DOS_OK && share != Share::DenyNone && !NameLeadsTo(host, st, true)) {
            ::close(fd);  // replaced or removed meanwhile
            continue;
        }
        if (e == DOS_OK && existed) impl_->step(DiskStep::Truncate, host);
        if (e == DOS_OK && ::ftruncate(fd, 0) != 0) e = DosErrorForErrno(errno);
        if (e == DOS_OK) {
            // The stored bits first: without write permission they could not be set.
            impl_->step(DiskStep::SetAttributes, host);
            StoreBitsFd(fd, uint8_t(attr) | fileattr::Archive);
            if (attr & fileattr::ReadOnly) {
                struct stat now;
                // Permission is checked when a file is opened, so this handle can go on writing
                // the file it has just made read-only.
                if (::fstat(fd, &now) != 0 || ::fchmod(fd, now.st_mode & 07777 & ~mode_t(0222)) != 0)
                    e = DosErrorForErrno(errno);
            }
        }
        if (e) {
            ::close(fd);
            // Only a file that this call made is deleted again; one that was there before stays.
            if (!existed) {
                impl_->step(DiskStep::Remove, host);
                ::unlink(host.c_str());
            }
            return e;
        }
        // archived is true because the Archive bit was stored just above, so the first write need
        // not do it.
        handle = impl_->install(fd, host, drive, Access::ReadWrite, true);
        return DOS_OK;
    }
    return DOS_SHARING_VIOLATION;
}

// Unlike create, a name that is taken ends the call at once, in a repeated round as well. A round
// is repeated only when the new file lost its name before the lock was confirmed.
int Dos::createNew(const std::string& path, Share share, int& handle) {
    handle = -1;
    std::string host;
    char drive = 0;
    if (int e = impl_->resolve(path, host, &drive)) return e;
    if (impl_->freeSlot() < 0) return DOS_TOO_MANY_FILES;
    for (int attempt = 0; attempt < kLockedOpenAttempts; ++attempt) {
        impl_->step(DiskStep::Create, host);
        int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return DosErrorForErrno(errno);
        struct stat st;
        ::fstat(fd, &st);
        if (int e = LockFor(fd, share)) {
            ::close(fd);
            // Another process can open the new file and lock it first. The name is deleted only
            // while it still leads to this file, so that a file put there by someone else is not
            // removed.
            if (NameLeadsTo(host, st, false)) {
                impl_->step(DiskStep::Remove, host);
                ::unlink(host.c_str());
            }
            return e;
        }
        if (share != Share::DenyNone && !NameLeadsTo(host, st, false)) {
            ::close(fd);  // removed meanwhile: make it again
            continue;
        }
        impl_->step(DiskStep::SetAttributes, host);
        StoreBitsFd(fd, fileattr::Archive);
        handle = impl_->install(fd, host, drive, Access::ReadWrite, true);
        return DOS_OK;
    }
    return DOS_SHARING_VIOLATION;
}

// Goes on until n bytes are there or the file ends, so DOS_OK with got below n means the end was
// reached. After an error got still counts the bytes read before it.
int Dos::read(int handle, void* buf, size_t n, size_t& got) {
    got = 0;
    auto* h = impl_->slot(handle);
    if (!h) return DOS_INVALID_HANDLE;
    if (h->access == Access::Write) return DOS_ACCESS_DENIED;
    auto* p = static_cast<char*>(buf);
    while (got < n) {
        ssize_t r = ::read(h->fd, p + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return DosErrorForErrno(errno);
        if (r == 0) break;
        got += size_t(r);
    }
    return DOS_OK;
}

int Dos::write(int handle, const void* buf, size_t n, size_t& put) {
    put = 0;
    auto* h = impl_->slot(handle);
    if (!h) return DOS_INVALID_HANDLE;
    if (h->access == Access::Read) return DOS_ACCESS_DENIED;
    size_t allowed = n;
    if (h->drive && impl_->capacity.count(h->drive)) {
        // Only growth of the file takes space; the write stops where the
        // drive would be full.
        uint64_t free = impl_->freeOnCapacity(h->drive);
        struct stat st;
        off_t pos = ::lseek(h->fd, 0, SEEK_CUR);
        if (pos < 0 || ::fstat(h->fd, &st) != 0) return DosErrorForErrno(errno);
        // With a file of 1000 bytes, 200 free and the position at 900, the limit is 1200 and at
        // most 300 bytes go out: 100 over old data and 200 of growth. At 1200 or beyond nothing is
        // written.
        uint64_t limit = uint64_t(st.st_size) + free;
        allowed = uint64_t(pos) >= limit ? 0 : size_t(std::min<uint64_t>(n, limit - uint64_t(pos)));
    }
    const auto* p = static_cast<const char*>(buf);
    if (n > 0) impl_->step(DiskStep::Write, h->host);
    while (put < allowed) {
        ssize_t r = ::write(h->fd, p + put, allowed - put);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            int e = DosErrorForErrno(errno);
            if (e == DOS_DISK_FULL) break;  // a short write tells of the full disk
            return e;
        }
        put += size_t(r);
    }
    if (put > 0 && !h->archived) {
        impl_->step(DiskStep::SetAttributes, h->host);
        // The earlier bits are read back first because StoreBitsFd replaces the whole byte. The
        // flag then spares later writes on this handle the same work.
        StoreBitsFd(h->fd, StoredBitsFd(h->fd) | fileattr::Archive);
        h->archived = true;
    }
    return DOS_OK;
}

int Dos::seek(int handle, int64_t pos) {
    auto* h = impl_->slot(handle);
    if (!h) return DOS_INVALID_HANDLE;
    // Only a negative position is refused; one past the end is valid, and the file grows only when
    // something is written there.
    if (pos < 0) return DOS_GENERAL_FAILURE;
    if (::lseek(h->fd, off_t(pos), SEEK_SET) < 0) return DosErrorForErrno(errno);
    return DOS_OK;
}

int64_t Dos::tell(int handle) const {
    const auto* h = impl_->slot(handle);
    if (!h) return -1;
    return int64_t(::lseek(h->fd, 0, SEEK_CUR));
}

int64_t Dos::size(int handle) const {
    const auto* h = impl_->slot(handle);
    struct stat st;
    // fstat gives the length without moving the position, which seeking to the end would do.
    if (!h || ::fstat(h->fd, &st) != 0) return -1;
    return int64_t(st.st_size);
}

int Dos::truncate(int handle, int64_t length) {
    auto* h = impl_->slot(handle);
    if (!h) return DOS_INVALID_HANDLE;
    if (h->access == Access::Read) return DOS_ACCESS_DENIED;
    if (length < 0) return DOS_GENERAL_FAILURE;
    if (h->drive && impl_->capacity.count(h->drive)) {
        struct stat st;
        if (::fstat(h->fd, &st) != 0) return DosErrorForErrno(errno);
        // Shortening needs no space. Growing from 1000 to 1500 needs 500 free bytes, and a refusal
        // leaves the file as it was.
        if (length > st.st_size && uint64_t(length - st.st_size) > impl_->freeOnCapacity(h->drive))
            return DOS_DISK_FULL;
    }
    impl_->step(DiskStep::Truncate, h->host);
    if (::ftruncate(h->fd, off_t(length)) != 0) return DosErrorForErrno(errno);
    return DOS_OK;
}

int Dos::close(int handle) {
    auto* h = impl_->slot(handle);
    if (!h) return DOS_INVALID_HANDLE;
    // A work file that was not committed may be incomplete, so closing its handle deletes it and
    // leaves the target alone.
    if (h->replace) {
        abortReplace(handle);
        return DOS_OK;
    }
    int r = ::close(h->fd);
    // errno is kept before anything else can change it. The entry is freed even when close reports
    // an error, because Linux has given up the descriptor by then and a second close could hit
    // another file.
    int err = errno;
    *h = Impl::OpenFile{};
    return r == 0 ? DOS_OK : DosErrorForErrno(err);
}

int Dos::commit(int handle) {
    const auto* h = impl_->slot(handle);
    if (!h) return DOS_INVALID_HANDLE;
    impl_->step(DiskStep::Sync, h->host);
    return ::fsync(h->fd) == 0 ? DOS_OK : DosErrorForErrno(errno);
}

int Dos::getStamp(int handle, uint16_t& date, uint16_t& time) {
    const auto* h = impl_->slot(handle);
    if (!h) return DOS_INVALID_HANDLE;
    struct stat st;
    if (::fstat(h->fd, &st) != 0) return DosErrorForErrno(errno);
    StampOf(st.st_mtime, date, time);
    return DOS_OK;
}

// The stamp is taken as local time, the counterpart of StampOf, so a stamp set here reads back the
// same when the local time exists and is unambiguous.
int Dos::setStamp(int handle, uint16_t date, uint16_t time) {
    const auto* h = impl_->slot(handle);
    if (!h) return DOS_INVALID_HANDLE;
    struct tm tm {};
    UnpackDosDate(date, tm.tm_year, tm.tm_mon, tm.tm_mday);
    UnpackDosTime(time, tm.tm_hour, tm.tm_min, tm.tm_sec);
    // struct tm counts years from 1900 and months from 0: March 2024 becomes 124 and 2.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // A DOS stamp does not say whether summer time applied, so -1 leaves that to mktime.
    tm.tm_isdst = -1;
    time_t t = ::mktime(&tm);
    if (t == time_t(-1)) return DOS_GENERAL_FAILURE;
    struct timespec ts[2];
    ts[0].tv_sec = 0;
    // UTIME_OMIT leaves the access time as it is; only the modification time is set.
    ts[0].tv_nsec = UTIME_OMIT;
    ts[1].tv_sec = t;
    ts[1].tv_nsec = 0;
    impl_->step(DiskStep::SetDate, h->host);
    if (::futimens(h->fd, ts) != 0) return DosErrorForErrno(errno);
    return DOS_OK;
}

}  // namespace platform
