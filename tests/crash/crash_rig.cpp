/*
 * Runs NORVAN or REFILER on a headless machine over two host directories and turns the files left
 * there into text that can be compared. Both kinds of run go through RunWith and differ in the
 * hook they hand it: Run's notes each disk step, RunStoppedBefore's counts the steps in a forked
 * child and exits at step k. The child shares no memory with its parent, so its result comes back
 * as an exit status and its work as the files in the directories. A step number from one run fits
 * another only if both start from the same files and keys. The views and link checks work on a
 * snapshot in memory and never touch the disk.
 */
#include "tests/crash/crash_rig.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>

#include "addressbook/address_file.h"
#include "addressbook/memo_file.h"
#include "core/program.h"
#include "diary/diary_file.h"
#include "platform/backend.h"
#include "platform/dos_test_seam.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "programs/install_commands.h"
#include "refiler/address_converter.h"
#include "tests/support/watching_backend.h"

namespace crashtest {

namespace {

// Exit codes of the stopped child.
constexpr int kStoppedAtStep = 86;
constexpr int kRanToTheEnd = 87;
constexpr int kRunFailed = 88;

// RunWith finds both texts by a plain search of the screen dump, so a change to the wording on the
// screen must be made here too.
constexpr const char* kAboutText = "Your Personal Information Manager";
constexpr const char* kErrorBoxText = "DOS interrupts Norvane";

// A directory that cannot be opened reads as one without files.
std::map<std::string, FileState> ReadDir(const std::string& dir) {
    std::map<std::string, FileState> files;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return files;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        const std::string path = dir + "/" + name;
        struct stat st;
        // lstat does not follow links, so symbolic links are left out, as are subdirectories and
        // the entries "." and "..".
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        files[name] = FileState{testsupport::ReadFileBytes(path), int64_t(st.st_mtime),
                                (st.st_mode & S_IWUSR) == 0};
    }
    ::closedir(d);
    return files;
}

void WriteDir(const std::string& dir, const std::map<std::string, FileState>& files) {
    for (const auto& [name, f] : files) {
        const std::string path = dir + "/" + name;
        testsupport::WriteFileBytes(path, f.bytes);
        // A date of 0 means none was asked for: the file keeps the time at which it was written
        // just now.
        if (f.mtime != 0) {
            struct timespec ts[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(f.mtime), 0}};
            ::utimensat(AT_FDCWD, path.c_str(), ts, 0);
        }
        // This comes last, because a file with mode 0444 could not be opened for writing by an
        // ordinary user.
        if (f.readOnly) ::chmod(path.c_str(), 0444);
    }
}

// The names beginReplace gives its work files.
bool IsReplacementWorkFile(const std::string& name) {
    // Three characters of prefix, five of any kind and four of extension make 12: "~NV00001.$$$"
    // passes, "~NV1.$$$" does not.
    return name.size() == 12 && name.rfind("~NV", 0) == 0 && name.compare(8, 4, ".$$$") == 0;
}

// The work files and markers of the program's own steps.
bool IsWorkFile(const std::string& name) {
    static const std::set<std::string> named = {"MEMO.$$$",     "MEMOPACK.$$$", "NORVAN.WRK",
                                                "ADRES40.FIL",  "PAIRCOPY.$$$", "NRVADRES.$$$",
                                                "NRVMEMO.$$$"};
    return IsReplacementWorkFile(name) || named.count(name) != 0;
}

// Plays the program's keys to the end and reports how it went. An exception leaves exitCode at -1
// and puts its text in failure, over an error box noted earlier. An empty hook watches nothing.
Outcome RunWith(const Drives& drives, const Program& program, const platform::DiskStepHook& hook,
                const std::function<void()>& afterStart) {
    Outcome out;
    auto b = std::make_unique<testsupport::WatchingBackend>(2026, 12, 27, 10, 0, 0);
    // The machine takes ownership of the backend below, so this plain pointer is the way to reach
    // it afterwards, valid as long as the machine lives.
    testsupport::WatchingBackend* backend = b.get();
    platform::Machine machine(
        std::move(b), platform::MachineSetup{drives.c.path(),
                                             {{"NORVAN_DRIVE_A", drives.a.path()}},
                                             program.args,
                                             "/usr/local/bin/norvan"});
    backend->setPollBudget(20000);
    platform::DosTestSeam(machine.dos()).setDiskStepHook(hook);
    bool aboutSeen = false, started = false;
    // NORVAN_CRASH_TRACE=1 shows the screen at every wait, for writing scripts.
    const bool trace = std::getenv("NORVAN_CRASH_TRACE") != nullptr;
    std::string shown;
    backend->onEveryWait = [&] {
        const std::string screen = platform::ScreenDump(backend->screen());
        if (trace && screen != shown) std::fprintf(stderr, "---- wait\n%s\n", screen.c_str());
        shown = screen;
        // The box can stay up over several waits; only the first screen that shows it is kept.
        if (out.failure.empty() && screen.find(kErrorBoxText) != std::string::npos)
            out.failure = "the error box:\n" + screen;
        const bool about = screen.find(kAboutText) != std::string::npos;
        aboutSeen = aboutSeen || about;
        // The start-up counts as over at the first wait without the about text after one that had
        // it. With waits showing a blank screen, the about box and the main screen, afterStart
        // runs at the third; the blank one does not count, as aboutSeen is still false.
        if (aboutSeen && !about && !started) {
            started = true;
            if (afterStart) afterStart();
        }
    };
    testsupport::Type(*backend, program.keys);
    try {
        if (program.refiler) {
            out.exitCode = refiler::ConvertAddressFile(machine);
        } else {
            core::Program norvan(machine);
            programs::InstallProgramCommands(norvan);
            out.exitCode = norvan.RunMainProgram();
        }
    } catch (const platform::ScriptExhausted&) {
        out.failure = "the keys ran out:\n" + platform::ScreenDump(backend->screen());
    } catch (const std::exception& e) {
        out.failure = std::string("an exception: ") + e.what();
    }
    return out;
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a kind of step is added.
std::string KindName(platform::DiskStep kind) {
    switch (kind) {
    case platform::DiskStep::Create: return "create";
    case platform::DiskStep::Write: return "write";
    case platform::DiskStep::Truncate: return "truncate";
    case platform::DiskStep::Rename: return "rename";
    case platform::DiskStep::Remove: return "remove";
    case platform::DiskStep::SetDate: return "set date";
    case platform::DiskStep::SetAttributes: return "set attributes";
    case platform::DiskStep::Sync: return "sync";
    }
    return "?";
}

// ---- Views ----

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: 0xE9 gives the indexes 14 and 9, while as a negative char its
    // shift would index before the table.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The pointer leads into the map and lasts only as long as that entry. Null means a missing file,
// an empty string a file without bytes.
const std::string* Find(const std::map<std::string, FileState>& files, const std::string& name) {
    auto it = files.find(name);
    return it == files.end() ? nullptr : &it->second.bytes;
}

std::string DiaryView(const std::string* bytes) {
    if (!bytes) return "(no diary)";
    constexpr size_t len = diary::DIARY_RECORD_LENGTH;
    std::vector<std::string> records;
    // Only whole records are cut out; what is left over at the end is shown below, so that a torn
    // write cannot pass for a complete file.
    for (size_t at = 0; at + len <= bytes->size(); at += len) records.push_back(bytes->substr(at, len));
    std::sort(records.begin(), records.end());
    std::string out;
    for (const std::string& r : records) out += r + "\n";
    if (const size_t tail = bytes->size() % len) out += "(a piece of a record) " + Hex(bytes->substr(bytes->size() - tail));
    return out;
}

// The whole records of a file's bytes (none for a missing file).
template <typename Record>
std::vector<Record> RecordsOf(const std::string* bytes, size_t len) {
    std::vector<Record> out;
    if (!bytes) return out;
    for (size_t at = 0; at + len <= bytes->size(); at += len)
        out.push_back(Record::FromBytes(std::string_view(*bytes).substr(at, len)));
    return out;
}

std::vector<addressbook::AddressRecord> Entries(const std::string* bytes) {
    return RecordsOf<addressbook::AddressRecord>(bytes, addressbook::ADDRESS_RECORD_LENGTH);
}

std::vector<addressbook::MemoRecord> Memos(const std::string* bytes) {
    return RecordsOf<addressbook::MemoRecord>(bytes, addressbook::MEMO_RECORD_LENGTH);
}

// The entries in order, each with the memo its link shows.
std::string AddressView(const std::map<std::string, FileState>& files) {
    const std::string* addresses = Find(files, "NRVADRES.FIL");
    const std::vector<addressbook::AddressRecord> entries = Entries(addresses);
    const std::vector<addressbook::MemoRecord> memos = Memos(Find(files, "NRVMEMO.FIL"));
    std::string out;
    for (const addressbook::AddressRecord& e : entries) {
        for (const std::string& t : e.Texts) out += t;
        if (e.MemoPresent == 0) {
            out += " | no memo\n";
            continue;
        }
        out += " | memo " + std::to_string(e.MemoPresent) + ": ";
        const int32_t p = e.MemoPointer;
        // MemoPointer counts from 1, so pointer 3 means memos[2]. The test for p >= 1 comes first,
        // since a negative number turned into size_t would be huge.
        if (p >= 1 && static_cast<size_t>(p) <= memos.size() &&
            memos[static_cast<size_t>(p - 1)].Status == addressbook::MEMO_IN_USE) {
            // The record's number is left out of the text on purpose of comparison: a packing that
            // moves a memo and corrects its pointer leaves the view unchanged.
            for (const std::string& line : memos[static_cast<size_t>(p - 1)].Lines) out += Hex(line);
        } else {
            out += "(no such memo)";
        }
        out += "\n";
    }
    if (addresses && addresses->size() % addressbook::ADDRESS_RECORD_LENGTH != 0)
        out += "(a piece of an entry)";
    return out;
}

}  // namespace

// ---- Files ----

Disk Drives::Read() const { return Disk{ReadDir(c.path()), ReadDir(a.path())}; }

// Files already in the directories under other names stay there, hence the need for empty ones.
void Drives::Write(const Disk& disk) const {
    WriteDir(c.path(), disk.c);
    WriteDir(a.path(), disk.a);
}

FileState Bytes(const std::string& bytes, int64_t mtime) { return FileState{bytes, mtime, false}; }

int64_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm = platform::BrokenDownTime(year, month, day, hour, minute, second);
    return static_cast<int64_t>(std::mktime(&tm));
}

// ---- Runs ----

std::string Describe(const Step& step) { return KindName(step.kind) + " " + step.name; }

Outcome Run(const Drives& drives, const Program& program, std::vector<Step>* steps,
            const std::function<void()>& afterStart) {
    platform::DiskStepHook hook;
    if (steps)
        hook = [steps](platform::DiskStep kind, const std::string& host) {
            // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole
            // string. A path that ends in a slash leaves an empty name.
            std::string name = host.substr(host.rfind('/') + 1);
            // The five varying characters are masked, so that lists of steps from different runs
            // can be compared.
            if (IsReplacementWorkFile(name)) name = "~NV?????.$$$";
            if (name.empty()) name = "(directory)";
            steps->push_back(Step{kind, name});
        };
    return RunWith(drives, program, hook, afterStart);
}

// The child leaves through _exit on both ways out. Returning would carry on the caller's code in a
// second process, and a normal exit would flush output buffers copied from the parent a second
// time.
Stop RunStoppedBefore(const Drives& drives, const Program& program, int k) {
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        int seen = 0;
        // Stopped dead: nothing of the program runs after this.
        const Outcome out = RunWith(
            drives, program,
            [&seen, k](platform::DiskStep, const std::string&) {
                // With k = 3 the first two steps go through and the third call ends the process.
                // If k is larger than the number of steps, the run reaches its end and the result
                // is Finished.
                if (++seen == k) ::_exit(kStoppedAtStep);
            },
            {});
        ::_exit(out.failure.empty() ? kRanToTheEnd : kRunFailed);
    }
    int status = 0;
    // A signal can interrupt waitpid; status holds the child's result only once the call succeeds.
    while (::waitpid(child, &status, 0) < 0) {
    }
    // An exit code exists only after a normal exit; a child killed by a signal counts as Failed.
    if (!WIFEXITED(status)) return Stop::Failed;
    switch (WEXITSTATUS(status)) {
    case kStoppedAtStep: return Stop::AtStep;
    case kRanToTheEnd: return Stop::Finished;
    default: return Stop::Failed;
    }
}

// ---- What the files mean ----

Views ViewsOf(const Disk& disk, const std::vector<std::vector<std::string>>& joined) {
    Views views;
    for (const auto& [drive, files] : {std::pair{"C:", &disk.c}, std::pair{"A:", &disk.a}}) {
        const std::string d = drive;
        // The diary and addresses views are made for both drives even where the files are missing,
        // so a file that vanishes shows as a changed view.
        views[d + "diary"] = DiaryView(Find(*files, "NORVAN.FIL"));
        views[d + "addresses"] = AddressView(*files);
        for (const auto& [name, f] : *files) {
            if (name == "NORVAN.FIL" || name == "NRVADRES.FIL" || name == "NRVMEMO.FIL" ||
                IsWorkFile(name))
                continue;
            // A text file that is only appended to holds the same text
            // empty as missing.
            if (f.bytes.empty() && (name == "NORVAN.HIS" || name == "NRVMEMO.ASC")) continue;
            // Only the bytes go in: a changed date or read-only state makes no difference to a
            // view.
            views[d + name] = Hex(f.bytes);
        }
    }
    // The group {"C:diary", "C:NORVAN.HIS"} becomes the single view "C:diary+C:NORVAN.HIS". Its
    // parts are erased, so a mix of an old diary and a new history matches neither the state
    // before nor the one after, though each part alone would match one.
    for (const std::vector<std::string>& group : joined) {
        std::string name, value;
        for (const std::string& v : group) {
            name += (name.empty() ? "" : "+") + v;
            auto it = views.find(v);
            value += (it == views.end() ? std::string("(none)") : it->second) + "\n----\n";
            if (it != views.end()) views.erase(it);
        }
        views[name] = value;
    }
    return views;
}

std::vector<std::string> WorkFilesOf(const std::map<std::string, FileState>& files) {
    std::vector<std::string> out;
    for (const auto& f : files)
        if (IsWorkFile(f.first)) out.push_back(f.first);
    return out;
}

std::vector<std::string> LinkFaults(const std::map<std::string, FileState>& files, bool packed) {
    std::vector<std::string> faults;
    const std::vector<addressbook::AddressRecord> entries = Entries(Find(files, "NRVADRES.FIL"));
    const std::vector<addressbook::MemoRecord> memos = Memos(Find(files, "NRVMEMO.FIL"));
    // Memo record number to the number of the first entry that names it, both from 1.
    std::map<int32_t, size_t> owner;
    for (size_t i = 0; i < entries.size(); ++i) {
        const addressbook::AddressRecord& e = entries[i];
        const std::string who = "entry " + std::to_string(i + 1);
        if (e.MemoPresent == 0) continue;
        if (e.MemoPresent != -1) {
            faults.push_back(who + " has MemoPresent " + std::to_string(e.MemoPresent));
            continue;
        }
        const int32_t p = e.MemoPointer;
        // The entry is dropped here, as the number cannot be used as an index below.
        if (p < 1 || static_cast<size_t>(p) > memos.size()) {
            faults.push_back(who + " names memo record " + std::to_string(p) + " of " +
                             std::to_string(memos.size()));
            continue;
        }
        // The check goes on after this fault, so a freed record named by two entries is reported
        // for both reasons.
        if (memos[static_cast<size_t>(p - 1)].Status != addressbook::MEMO_IN_USE)
            faults.push_back(who + " names the freed memo record " + std::to_string(p));
        // emplace keeps the first owner: if entries 1, 2 and 5 name the same record, 2 and 5 are
        // each reported against entry 1.
        if (auto [it, fresh] = owner.emplace(p, i + 1); !fresh)
            faults.push_back(who + " names memo record " + std::to_string(p) + " as entry " +
                             std::to_string(it->second) + " does");
    }
    if (packed) {
        // Freed records are not exempt: if record 2 of three is named by no entry, it is reported
        // as owned by none, whatever its Link says. A packed memo file therefore holds exactly the
        // records that entries own.
        for (size_t k = 0; k < memos.size(); ++k) {
            const int32_t link = memos[k].Link;
            auto it = owner.find(static_cast<int32_t>(k + 1));
            if (it == owner.end() || static_cast<int32_t>(it->second) != link)
                faults.push_back("memo record " + std::to_string(k + 1) + " links entry " +
                                 std::to_string(link) + ", owned by " +
                                 (it == owner.end() ? std::string("none")
                                                    : "entry " + std::to_string(it->second)));
        }
    }
    return faults;
}

}  // namespace crashtest
