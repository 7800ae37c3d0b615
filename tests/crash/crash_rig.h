#pragma once
// The crash rig: the whole program (NORVAN or REFILER) on a headless
// machine over two temporary directories, drive C: and drive A:, with every
// step by which the file layer changes the disk counted, and a run that is
// stopped dead right before one of them, as a kill at that system call
// stops it: a forked child that calls _exit there, so that no destructor,
// handler, flush or further write of the program runs.
//
// What the files hold is looked at as the user sees it (views): the diary's
// events, the address book's entries each with its memo, every other file
// byte for byte; and the address and memo files are checked for the links
// that tie them together.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dos_test_seam.h"
#include "tests/support/test_support.h"

namespace crashtest {

// One file as the disk holds it.
struct FileState {
    std::string bytes;
    int64_t mtime = 0;  // seconds
    bool readOnly = false;
    bool operator==(const FileState&) const = default;
};

// The files at the top of drive C: and of drive A:, by their host names.
struct Disk {
    std::map<std::string, FileState> c, a;
};

// Two fresh directories for drive C: and drive A:.
struct Drives {
    testsupport::TempDir c, a;
    Disk Read() const;
    // Puts the files of a disk into the (empty) directories, their dates
    // and read-only state included.
    void Write(const Disk& disk) const;
};

// A file of a disk: bytes, a date (seconds since 1970, local time of the
// host as the file layer reads it) and nothing else.
FileState Bytes(const std::string& bytes, int64_t mtime = 0);
// Seconds since 1970 of a local date and time.
int64_t LocalTime(int year, int month, int day, int hour, int minute, int second = 0);

// Which program a run starts and how.
struct Program {
    bool refiler = false;            // REFILER instead of NORVAN
    std::vector<std::string> args;   // NORVAN's command line
    // Keys by name, separated by blanks; a word that starts with ' is typed
    // as text; "|" is a short pause.
    std::string keys;
};

// What a run came to.
struct Outcome {
    int exitCode = -1;
    std::string failure;  // the error box, a script that ran out, an exception
};

// One step that changes the disk: its kind and the name of the file (a
// work file by the pattern of its name).
struct Step {
    platform::DiskStep kind;
    std::string name;
};
std::string Describe(const Step& step);

// Runs the program over the drives in this process. steps (when given)
// collects every step that changes the disk. afterStart (NORVAN with the
// about box) runs once the start-up is over and the main loop waits for its
// first key, before any key after the about box is taken.
Outcome Run(const Drives& drives, const Program& program, std::vector<Step>* steps = nullptr,
            const std::function<void()>& afterStart = {});

// Runs the program in a forked child that stops dead right before step k
// (from 1); the result tells whether it stopped there.
enum class Stop { AtStep, Finished, Failed };
Stop RunStoppedBefore(const Drives& drives, const Program& program, int k);

// ---- What the files mean ----

// The views of a disk, by name ("C:diary", "A:addresses", "C:NORVAN.CFG"):
// the diary as its events in order of their bytes (a rewrite may put them
// in another order), the address book as its entries in order, each with
// the memo it shows, any other file as its bytes. Work files and markers of
// unfinished work are no view. joined: views taken as one, which must come
// from one moment ("C:diary+C:NORVAN.HIS").
using Views = std::map<std::string, std::string>;
Views ViewsOf(const Disk& disk, const std::vector<std::vector<std::string>>& joined = {});

// Names of work files and markers of unfinished work on a drive of a disk.
std::vector<std::string> WorkFilesOf(const std::map<std::string, FileState>& files);

// The links between the address file and the memo file of a drive: every
// entry with MemoPresent -1 names a memo record in use, and no two entries
// name the same one; packed: every memo record's Link names the entry that
// owns it. The faults found, empty when none.
std::vector<std::string> LinkFaults(const std::map<std::string, FileState>& files, bool packed);

}  // namespace crashtest
