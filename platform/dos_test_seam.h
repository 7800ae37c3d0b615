#pragma once
// What tests do to a Dos that the program itself never does: drives mapped
// and unmapped after the start, a capacity given to a drive, a directory
// made, locks held as another user would hold them, the open handles
// counted, and a hook told of every step that changes the disk. Only tests,
// rigs and benchmarks include this header (tests/support/layer_check
// refuses it in the program's own folders above platform/).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/dos.h"

namespace platform {

// The steps by which the file layer changes the disk: a file made, written,
// cut or grown, renamed or removed, given a date or attributes, or its data
// (or a directory's entries) made sure on the disk.
enum class DiskStep { Create, Write, Truncate, Rename, Remove, SetDate, SetAttributes, Sync };
// Called right before each such step, with the host path it changes.
using DiskStepHook = std::function<void(DiskStep, const std::string& hostPath)>;

// The tests' way into one Dos, made where it is wanted:
//     platform::DosTestSeam(dos).setCapacity('C', 5000);
// What it changes belongs to the Dos and lasts as long as the Dos does.
class DosTestSeam {
public:
    explicit DosTestSeam(Dos& dos) : dos_(dos) {}

    void mapDrive(char letter, const std::string& hostDir);
    void unmapDrive(char letter);
    // Give a drive a capacity in bytes: free space then counts down from it
    // and writes past it fail as a full disk.
    void setCapacity(char letter, uint64_t bytes);
    size_t openHandleCount() const;
    // AH=39h: makes a directory; access denied when the name is taken.
    int makeDirectory(const std::string& path);

    // Hold a lock on a file as another user would (a separate open file
    // description). Released by releaseOtherUserLocks, or when the Dos goes.
    int holdLockAsOtherUser(const std::string& path, bool exclusive = true);
    void releaseOtherUserLocks();

    // A hook called before every step that changes the disk (the crash
    // tests count the steps and stop the program dead at one of them); none
    // by default.
    void setDiskStepHook(DiskStepHook hook);

private:
    Dos::Impl& impl() const;
    Dos& dos_;
};

}  // namespace platform
