// The DOS layer over the host file system: drives are host directories,
// handles are host descriptors, DOS file sharing is flock(), the read-only
// attribute is the owner write bit and the other attribute bits live in an
// extended attribute.

#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/dos_impl.h"

namespace platform {

using namespace doshost;

namespace {

std::string UpperText(std::string s) {
    for (char& c : s) c = Upper(c);
    return s;
}

bool IsDirectory(const std::string& host) {
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of a directory whose name equals the given one without regard
// to case: the exact spelling when it exists, else the first in byte order.
bool LookupCaseBlind(const std::string& dir, const std::string& name, std::string& found) {
    struct stat st;
    if (::lstat(JoinPath(dir, name).c_str(), &st) == 0) {
        found = name;
        return true;
    }
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    bool any = false;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (SameCaseBlind(n, name) && (!any || n < found)) {
            found = n;
            any = true;
        }
    }
    ::closedir(d);
    return any;
}

}  // namespace

namespace doshost {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool SameCaseBlind(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string DosComponent(const std::string& part) {
    if (part.size() > 1 && part.back() == '.' && part != "..") return part.substr(0, part.size() - 1);
    return part;
}

}  // namespace doshost

void Dos::Impl::mapDrive(char letter, const std::string& hostDir) {
    std::string d = hostDir;
    std::error_code ec;
    auto abs = std::filesystem::absolute(d, ec);
    if (!ec) d = abs.lexically_normal().string();
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    drives[Upper(letter)] = d;
}

int Dos::Impl::driveDir(char letter, std::string& dir) const {
    auto it = drives.find(letter);
    if (it == drives.end()) return DOS_INVALID_DRIVE;
    if (!IsDirectory(it->second)) return DOS_NOT_READY;
    dir = it->second;
    return DOS_OK;
}

int Dos::Impl::walk(const DosPath& p, size_t count, std::string& dir, bool& atRoot) const {
    if (p.host) {
        dir.assign(1, '/');
    } else if (int e = driveDir(p.drive, dir)) {
        return e;
    }
    std::vector<std::string> stack;  // host paths of the directories entered
    for (size_t i = 0; i < count; ++i) {
        std::string part = p.host ? p.parts[i] : DosComponent(p.parts[i]);
        if (part == ".") continue;
        if (part == "..") {
            if (stack.empty()) {
                if (!p.host) return DOS_PATH_NOT_FOUND;
                continue;
            }
            stack.pop_back();
            continue;
        }
        const std::string& here = stack.empty() ? dir : stack.back();
        std::string found;
        if (!LookupCaseBlind(here, part, found)) return DOS_PATH_NOT_FOUND;
        std::string next = JoinPath(here, found);
        if (!IsDirectory(next)) return DOS_PATH_NOT_FOUND;
        stack.push_back(std::move(next));
    }
    atRoot = stack.empty();
    if (!atRoot) dir = std::move(stack.back());
    return DOS_OK;
}

int Dos::Impl::resolve(const std::string& path, std::string& host, char* drive) const {
    DosPath p;
    if (int e = ParseDosPath(path, p)) return e;
    for (size_t i = 0; i < p.parts.size(); ++i) {
        const std::string& part = p.parts[i];
        if (part == "." || part == "..") continue;
        if (p.host ? HasWildcard(part) : !IsValidDosName(DosComponent(part))) return DOS_BAD_NAME;
    }
    if (drive) *drive = p.drive;
    bool atRoot = false;
    std::string last = p.parts.empty() ? std::string() : p.parts.back();
    bool lastIsName = !last.empty() && last != "." && last != "..";
    if (!lastIsName) return walk(p, p.parts.size(), host, atRoot);
    std::string dir;
    if (int e = walk(p, p.parts.size() - 1, dir, atRoot)) return e;
    std::string name = p.host ? last : DosComponent(last);
    std::string found;
    if (LookupCaseBlind(dir, name, found)) {
        name = found;
    } else if (!p.host) {
        name = UpperText(name);
    }
    host = JoinPath(dir, name);
    return DOS_OK;
}

Dos::Dos(const std::string& startDir, const std::map<std::string, std::string>& env)
    : impl_(std::make_unique<Impl>()) {
    impl_->mapDrive('C', startDir.empty() ? std::string(".") : startDir);
    const std::string prefix = "NORVAN_DRIVE_";
    for (const auto& [key, value] : env) {
        if (key.size() != prefix.size() + 1 || key.compare(0, prefix.size(), prefix) != 0) continue;
        char letter = Upper(key.back());
        if (letter < 'A' || letter > 'Z') continue;
        if (value.empty()) {
            impl_->drives.erase(letter);
        } else {
            impl_->mapDrive(letter, value);
        }
    }
}

Dos::~Dos() {
    for (auto& h : impl_->handles) {
        if (h.fd < 0) continue;
        ::close(h.fd);
        if (h.replace) ::unlink(h.host.c_str());
        if (h.lockFd >= 0) ::close(h.lockFd);
    }
    impl_->releaseOtherLocks();
}

void Dos::mapDrive(char letter, const std::string& hostDir) {
    impl_->mapDrive(letter, hostDir);
}

void Dos::unmapDrive(char letter) { impl_->drives.erase(Upper(letter)); }

std::string Dos::hostDirOfDrive(char letter) const {
    auto it = impl_->drives.find(Upper(letter));
    return it == impl_->drives.end() ? std::string() : it->second;
}

bool Dos::driveReady(char letter) const {
    std::string dir;
    return impl_->driveDir(Upper(letter), dir) == DOS_OK;
}

int Dos::resolve(const std::string& dosPath, std::string& host) const {
    return impl_->resolve(dosPath, host);
}

bool Dos::sameFile(const std::string& a, const std::string& b) const {
    std::string ha, hb;
    if (impl_->resolve(a, ha) != DOS_OK || impl_->resolve(b, hb) != DOS_OK) return false;
    // Names are matched without regard to case, so a file not made yet is
    // the one that either spelling would make.
    if (UpperText(ha) == UpperText(hb)) return true;
    struct stat sa, sb;
    return ::stat(ha.c_str(), &sa) == 0 && ::stat(hb.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

namespace {

int LockFor(int fd, Share share) {
    if (share == Share::DenyNone) return DOS_OK;
    return TryLock(fd, share == Share::DenyWrite);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

namespace doshost {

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

int TryLock(int fd, bool exclusive) {
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return DOS_OK;
    return DosErrorForErrno(errno);
}

int ProbeLock(const std::string& host, bool exclusive) {
    int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return DOS_OK;  // nothing to lock (a dangling link, a device)
    int e = TryLock(fd, exclusive);
    ::close(fd);
    return e;
}

bool NameLeadsTo(const std::string& host, const struct stat& opened, bool followLinks) {
    struct stat now;
    const int r = followLinks ? ::stat(host.c_str(), &now) : ::lstat(host.c_str(), &now);
    return r == 0 && SameFile(now, opened);
}

int OpenRegular(const std::string& host, int flags, bool followLinks, int& fd, struct stat& st) {
    fd = -1;
    const int r = followLinks ? ::stat(host.c_str(), &st) : ::lstat(host.c_str(), &st);
    if (r != 0) return DosErrorForErrno(errno);
    if (!S_ISREG(st.st_mode)) return DOS_ACCESS_DENIED;
    fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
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

bool Dos::Impl::ownHandleOn(const struct stat& st) const {
    for (const auto& h : handles) {
        struct stat hs;
        if (h.fd >= 0 && ::fstat(h.fd, &hs) == 0 && hs.st_dev == st.st_dev && hs.st_ino == st.st_ino)
            return true;
    }
    return false;
}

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
        if (share != Share::DenyNone && !NameLeadsTo(host, st, followLinks)) {
            ::close(fd);  // replaced or removed meanwhile: open what the name holds now
            continue;
        }
        handle = impl_->install(fd, host, drive, access, false);
        return DOS_OK;
    }
    return DOS_SHARING_VIOLATION;
}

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
                if (::fstat(fd, &now) != 0 || ::fchmod(fd, now.st_mode & 07777 & ~mode_t(0222)) != 0)
                    e = DosErrorForErrno(errno);
            }
        }
        if (e) {
            ::close(fd);
            if (!existed) {
                impl_->step(DiskStep::Remove, host);
                ::unlink(host.c_str());
            }
            return e;
        }
        handle = impl_->install(fd, host, drive, Access::ReadWrite, true);
        return DOS_OK;
    }
    return DOS_SHARING_VIOLATION;
}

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
        StoreBitsFd(h->fd, StoredBitsFd(h->fd) | fileattr::Archive);
        h->archived = true;
    }
    return DOS_OK;
}

int Dos::seek(int handle, int64_t pos) {
    auto* h = impl_->slot(handle);
    if (!h) return DOS_INVALID_HANDLE;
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
    if (h->replace) {
        abortReplace(handle);
        return DOS_OK;
    }
    int r = ::close(h->fd);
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

int Dos::setStamp(int handle, uint16_t date, uint16_t time) {
    const auto* h = impl_->slot(handle);
    if (!h) return DOS_INVALID_HANDLE;
    struct tm tm {};
    UnpackDosDate(date, tm.tm_year, tm.tm_mon, tm.tm_mday);
    UnpackDosTime(time, tm.tm_hour, tm.tm_min, tm.tm_sec);
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    time_t t = ::mktime(&tm);
    if (t == time_t(-1)) return DOS_GENERAL_FAILURE;
    struct timespec ts[2];
    ts[0].tv_sec = 0;
    ts[0].tv_nsec = UTIME_OMIT;
    ts[1].tv_sec = t;
    ts[1].tv_nsec = 0;
    impl_->step(DiskStep::SetDate, h->host);
    if (::futimens(h->fd, ts) != 0) return DosErrorForErrno(errno);
    return DOS_OK;
}

size_t Dos::openHandleCount() const {
    size_t n = 0;
    for (const auto& h : impl_->handles)
        if (h.fd >= 0) ++n;
    return n;
}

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

namespace {

constexpr const char* kAttrName = "user.dos.attrib";
constexpr uint8_t kStoredBits = fileattr::Hidden | fileattr::System | fileattr::Archive;
constexpr uint64_t kFreeLimit = 0x7FFFFFFF;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

uint8_t AttributesOf(const std::string& host, const struct stat& st) {
    uint8_t a = StoredBits(host);
    if (S_ISDIR(st.st_mode)) a = (a & (fileattr::Hidden | fileattr::System)) | fileattr::Directory;
    if (!(st.st_mode & S_IWUSR)) a |= fileattr::ReadOnly;
    return a;
}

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

void StoreBitsFd(int fd, uint8_t bits) {
    bits &= kStoredBits;
    (void)::fsetxattr(fd, kAttrName, &bits, 1, 0);
}

}  // namespace doshost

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
    if (::lstat(host.c_str(), &st) != 0) return DosErrorForErrno(errno);
    if (S_ISDIR(st.st_mode)) return DOS_ACCESS_DENIED;
    struct stat target;
    if (::stat(host.c_str(), &target) == 0) {
        if (!(target.st_mode & S_IWUSR)) return DOS_ACCESS_DENIED;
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
    if (srcDrive && dstDrive && srcDrive != dstDrive) return DOS_NOT_SAME_DEVICE;
    struct stat target;
    if (::stat(src.c_str(), &target) == 0) {
        if (!(target.st_mode & S_IWUSR)) return DOS_ACCESS_DENIED;
        if (!S_ISDIR(target.st_mode))
            if (int e = ProbeLock(src, true)) return e;
    }
    struct stat ds;
    if (::lstat(dst.c_str(), &ds) == 0) {
        // The same file under a name that differs only in case.
        if (ds.st_dev == st.st_dev && ds.st_ino == st.st_ino) return DOS_OK;
        return DOS_FILE_EXISTS;
    }
    impl_->step(DiskStep::Rename, dst);
    if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return DOS_OK;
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
    if ((attr & fileattr::Volume) || ((attr & fileattr::Directory) && !dir)) return DOS_ACCESS_DENIED;
    mode_t old = st.st_mode & 07777;
    mode_t m = (attr & fileattr::ReadOnly) ? (old & ~mode_t(0222)) : (old | S_IWUSR);
    auto setMode = [&] { return m == old || ::chmod(host.c_str(), m) == 0; };
    auto setBits = [&] {
        uint8_t bits = uint8_t(attr) & kStoredBits;
        return ::setxattr(host.c_str(), kAttrName, &bits, 1, 0) == 0 || errno == ENOTSUP ||
               errno == EOPNOTSUPP;
    };
    impl_->step(DiskStep::SetAttributes, host);
    // The stored bits need write permission, so they go while the file has it.
    bool ok = (attr & fileattr::ReadOnly) ? setBits() && setMode() : setMode() && setBits();
    return ok ? DOS_OK : DosErrorForErrno(errno);
}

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
        std::string plain = pattern;
        std::replace(plain.begin(), plain.end(), '*', 'X');
        std::replace(plain.begin(), plain.end(), '?', 'X');
        if (pattern != "." && pattern != ".." && !IsValidDosName(plain)) return DOS_BAD_NAME;
    }
    bool wild = HasWildcard(pattern);
    if (p.host && dir == "/") atRoot = true;

    auto allowed = [&](uint8_t a) {
        uint8_t special = a & (fileattr::Hidden | fileattr::System | fileattr::Directory);
        return (special & ~searchAttr) == 0;
    };
    auto entryFor = [&](const std::string& name, const struct stat& st, const std::string& host) {
        FindEntry e;
        e.name = name;
        e.attr = AttributesOf(host, st);
        uint64_t bytes = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
        e.size = uint32_t(std::min<uint64_t>(bytes, 0xFFFFFFFFu));
        StampOf(st.st_mtime, e.date, e.time);
        e.hostPath = host;
        return e;
    };

    std::vector<FindEntry> found;
    DIR* d = ::opendir(dir.c_str());
    if (!d) {
        int e = DosErrorForErrno(errno);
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
        if (::stat(host.c_str(), &st) != 0) continue;
        FindEntry e = entryFor(name, st, host);
        if (allowed(e.attr)) found.push_back(std::move(e));
    }
    ::closedir(d);
    std::sort(found.begin(), found.end(),
              [](const FindEntry& a, const FindEntry& b) { return a.name < b.name; });
    // A subdirectory lists itself and its parent first, as DOS keeps them.
    if (!atRoot && (searchAttr & fileattr::Directory)) {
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
    out.sectorsPerCluster = 0xFFFF;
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

void Dos::setCapacity(char letter, uint64_t bytes) { impl_->capacity[Upper(letter)] = bytes; }

int Dos::makeDirectory(const std::string& path) {
    std::string host;
    if (int e = impl_->resolve(path, host)) return e;
    impl_->step(DiskStep::Create, host);
    if (::mkdir(host.c_str(), 0777) != 0) {
        if (errno == EEXIST) return DOS_ACCESS_DENIED;
        return DosErrorForErrno(errno);
    }
    return DOS_OK;
}

int Dos::holdLockAsOtherUser(const std::string& path, bool exclusive) {
    std::string host;
    if (int e = impl_->resolve(path, host)) return e;
    int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return DosErrorForErrno(errno);
    if (int e = TryLock(fd, exclusive)) {
        ::close(fd);
        return e;
    }
    impl_->otherLocks.push_back(fd);
    return DOS_OK;
}

void Dos::setDiskStepHook(DiskStepHook hook) { impl_->stepHook = std::move(hook); }

void Dos::releaseOtherUserLocks() { impl_->releaseOtherLocks(); }

}  // namespace platform
