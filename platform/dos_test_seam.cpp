// The tests' hooks into a Dos: they reach its state as the DOS layer's own
// sections do.

#include "platform/dos_test_seam.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/dos_impl.h"

namespace platform {

using namespace doshost;

Dos::Impl& DosTestSeam::impl() const { return *dos_.impl_; }

void DosTestSeam::mapDrive(char letter, const std::string& hostDir) {
    impl().mapDrive(letter, hostDir);
}

// The key is Upper(letter), the same as in setCapacity, so both calls reach the same drive for the
// same letter.
void DosTestSeam::unmapDrive(char letter) { impl().drives.erase(Upper(letter)); }

void DosTestSeam::setCapacity(char letter, uint64_t bytes) { impl().capacity[Upper(letter)] = bytes; }

size_t DosTestSeam::openHandleCount() const {
    size_t n = 0;
    // Slots whose fd is negative hold no open file and are passed over, so the count can be lower
    // than the size of the table.
    for (const auto& h : impl().handles)
        if (h.fd >= 0) ++n;
    return n;
}

int DosTestSeam::makeDirectory(const std::string& path) {
    std::string host;
    if (int e = impl().resolve(path, host)) return e;
    // The step is announced before mkdir runs, so a hook that stops the program here leaves the
    // directory unmade.
    impl().step(DiskStep::Create, host);
    if (::mkdir(host.c_str(), 0777) != 0) {
        if (errno == EEXIST) return DOS_ACCESS_DENIED;
        return DosErrorForErrno(errno);
    }
    return DOS_OK;
}

int DosTestSeam::holdLockAsOtherUser(const std::string& path, bool exclusive) {
    std::string host;
    if (int e = impl().resolve(path, host)) return e;
    // This open makes a file description of its own, apart from those behind the Dos's handles.
    int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return DosErrorForErrno(errno);
    if (int e = TryLock(fd, exclusive)) {
        ::close(fd);
        return e;
    }
    // The descriptor is kept open because the lock lasts only as long as it does.
    impl().otherLocks.push_back(fd);
    return DOS_OK;
}

void DosTestSeam::releaseOtherUserLocks() { impl().releaseOtherLocks(); }

void DosTestSeam::setDiskStepHook(DiskStepHook hook) { impl().stepHook = std::move(hook); }

}  // namespace platform
