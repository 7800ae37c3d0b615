// Every write path, stopped dead at each of its steps that change the disk:
// the command runs once to count its steps, then again for every step k,
// stopped right before step k as a kill there would stop it. The program is
// then started afresh on what the disk holds and runs the next command of
// the same kind. After the start every view of the files is as before the
// command or as after it (or marked as unfinished work that the next
// command completes) and no work file is left; after the next command every
// view is what that command makes of the files before or after the
// command, no work file or marker is left anywhere, and the address and
// memo files of each drive link up.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/addressbook/memo_rig.h"
#include "tests/crash/crash_rig.h"
#include "tests/diary/diary_rig.h"
#include "tests/support/program_rig.h"

namespace {

using crashtest::Disk;
using crashtest::Drives;
using crashtest::FileState;
using crashtest::Program;
using crashtest::Views;

// Unfinished work that a marker stands for until the next command of the
// same kind completes it: the views it excuses after the next start, and
// the work files it keeps until then.
struct Pending {
    std::string marker;  // "C:MEMOPACK.$$$"
    std::vector<std::string> views;
    std::vector<std::string> keeps = {};
};

// One write path: the files before it, the command, and the next command
// of the same kind.
struct WritePath {
    const char* name;
    Disk (*before)();
    Program command;
    Program next;
    // Views that change with the command (so it did its work).
    std::vector<std::string> changes;
    // Views that must come from one moment.
    std::vector<std::vector<std::string>> joined = {};
    std::vector<Pending> pending = {};
    // Work files the next command of this kind removes ("C:MEMO.$$$"),
    // which the next start leaves.
    std::vector<std::string> later = {};
    // The next command ends in a packing: every memo record links its owner.
    bool packs = false;
    // The address book of each drive is, at every moment, one of the two
    // the drives held before: the address file and the memo file go
    // between the drives as a pair.
    bool pairFromOneSide = false;
    // A fault the table finds that is not mended yet; the row then checks
    // that it is still found.
    const char* fault = nullptr;
};

// NORVAN from the start: the about box, the keys of the command, the way out.
Program Norvan(const std::string& keys) { return Program{false, {}, "Enter " + keys + " F10 Enter"}; }

// ---- The files before ----

int64_t Day(int day, int hour = 8) { return crashtest::LocalTime(2026, 3, day, hour, 0); }

const std::string kConfig = testsupport::ConfigBytes("-1 0-1 0");

std::string DiaryOf(std::initializer_list<std::string> records) {
    std::string out;
    for (const std::string& r : records) out += r;
    return out;
}

std::string ThreeEvents() {
    using diarytest::Rec;
    return DiaryOf({Rec(2026, 1, 5, "00:00", "Dentist", "Health", "E"),
                    Rec(2026, 12, 27, "00:00", "Lunch", "Diary", "E"),
                    Rec(2027, 5, 1, "09:30", "Haircut", "Diary", "E")});
}

Disk DiaryOnly() {
    Disk d;
    d.c["NORVAN.CFG"] = crashtest::Bytes(kConfig, Day(1));
    d.c["NORVAN.FIL"] = crashtest::Bytes(ThreeEvents(), Day(2));
    return d;
}

// Past one-time events for Pastsweep, and the history it appends to.
Disk PastEvents() {
    using diarytest::Rec;
    Disk d = DiaryOnly();
    d.c["NORVAN.FIL"] = crashtest::Bytes(
        ThreeEvents() + Rec(2026, 2, 1, "00:00", "Plumber", "Home", "E"), Day(2));
    d.c["NORVAN.HIS"] = crashtest::Bytes("an earlier sweep\r\n", Day(2));
    return d;
}

// A diary out of order, for the sort after an entry.
Disk UnsortedDiary() {
    using diarytest::Rec;
    Disk d = DiaryOnly();
    d.c["NORVAN.FIL"] = crashtest::Bytes(DiaryOf({Rec(2027, 5, 1, "09:30", "Haircut", "Diary", "E"),
                                                  Rec(2026, 1, 5, "00:00", "Dentist", "Health", "E"),
                                                  Rec(2026, 12, 27, "00:00", "Lunch", "Diary", "E")}),
                                         Day(2));
    return d;
}

// An alarm of today still to come, for the boot report.
Disk AlarmToday() {
    using diarytest::Rec;
    Disk d = DiaryOnly();
    d.c["NORVAN.FIL"] = crashtest::Bytes(
        ThreeEvents() + Rec(2026, 12, 27, "11:00", "Call Anna", "Diary", "E"), Day(2));
    return d;
}

// Nothing to report in the window of days, and the alarms handed off by an
// earlier run, which the boot report takes back.
Disk NothingToReport() {
    using diarytest::Rec;
    Disk d = DiaryOnly();
    d.c["NORVAN.FIL"] = crashtest::Bytes(Rec(2027, 5, 1, "09:30", "Haircut", "Diary", "E"), Day(2));
    d.c["~~~1.ALM"] = crashtest::Bytes(std::string(35, 'x'), Day(2));
    return d;
}

// Past events and no history yet.
Disk FirstSweep() {
    Disk d = PastEvents();
    d.c.erase("NORVAN.HIS");
    return d;
}

// A configuration of the wrong length, which the start-up writes anew.
Disk BrokenConfig() {
    Disk d = DiaryOnly();
    d.c["NORVAN.CFG"] = crashtest::Bytes("-1 0", Day(1));
    return d;
}

using memotest::Memo;
using memotest::WithMemo;
using addresstest::Person;

std::string MemoBytes(const std::vector<addressbook::MemoRecord>& memos) {
    std::string out;
    for (const addressbook::MemoRecord& m : memos) out += m.ToBytes();
    return out;
}

// Three entries, two with a memo; the memo file holds a freed record.
std::string EntryBytes() {
    return addresstest::Bytes({WithMemo(Person("Anna", "Berg", "Oslo"), 1),
                               Person("Karl", "Lee", "Rome"),
                               WithMemo(Person("Cleo", "Dahl", "Bern"), 3)});
}
std::string MemoFileBytes() {
    return MemoBytes({Memo(0, 1, {"Anna's memo"}), Memo(-1, 2, {"freed"}), Memo(0, 3, {"Cleo's memo"})});
}

Disk AddressBook() {
    Disk d = DiaryOnly();
    d.c["NRVADRES.FIL"] = crashtest::Bytes(EntryBytes(), Day(3));
    d.c["NRVMEMO.FIL"] = crashtest::Bytes(MemoFileBytes(), Day(3));
    return d;
}

// Entries without memos and no memo file yet.
Disk NoMemoFile() {
    Disk d = DiaryOnly();
    d.c["NRVADRES.FIL"] =
        crashtest::Bytes(addresstest::Bytes({Person("Anna", "Berg", "Oslo"), Person("Karl", "Lee", "Rome")}), Day(3));
    return d;
}

// Every entry with a memo, so that freeing any of them packs the memo file.
Disk MemosForAll() {
    Disk d = DiaryOnly();
    d.c["NRVADRES.FIL"] = crashtest::Bytes(
        addresstest::Bytes({WithMemo(Person("Anna", "Berg", "Oslo"), 1),
                            WithMemo(Person("Karl", "Lee", "Rome"), 4),
                            WithMemo(Person("Cleo", "Dahl", "Bern"), 3)}),
        Day(3));
    d.c["NRVMEMO.FIL"] = crashtest::Bytes(
        MemoBytes({Memo(0, 1, {"Anna's memo"}), Memo(-1, 2, {"freed"}), Memo(0, 3, {"Cleo's memo"}),
                   Memo(0, 4, {"Karl's memo"})}),
        Day(3));
    return d;
}

// Drive A holds an older diary and another pair of address and memo files:
// Zoe's memo is record 1 there, Anna's record 1 here.
Disk WithDiskette(int64_t diary, int64_t addresses, int64_t memos) {
    using diarytest::Rec;
    Disk d = AddressBook();
    d.a["NORVAN.FIL"] = crashtest::Bytes(Rec(2025, 6, 1, "00:00", "Old event", "Diary", "E"), diary);
    d.a["NRVADRES.FIL"] = crashtest::Bytes(
        addresstest::Bytes({WithMemo(Person("Zoe", "Ray", "Rome"), 1), WithMemo(Person("Anna", "Berg", "Oslo"), 2)}),
        addresses);
    d.a["NRVMEMO.FIL"] =
        crashtest::Bytes(MemoBytes({Memo(0, 1, {"Zoe's memo"}), Memo(0, 2, {"Anna's old memo"})}), memos);
    return d;
}
// The working files newer: Back-Up, Restore and a transfer to the diskette.
Disk OlderDiskette() { return WithDiskette(Day(1), Day(1), Day(1)); }
// The diskette newer: a transfer from it.
Disk NewerDiskette() { return WithDiskette(Day(4), Day(4), Day(4)); }
// The working address file newer, the working memo file older.
Disk MixedDates() { return WithDiskette(Day(1), Day(1), Day(4)); }

// The same address file on both sides, the memos edited since on the
// diskette: the memo file goes alone.
Disk AlikeAddressFiles() {
    Disk d = WithDiskette(Day(1), Day(3), Day(4));
    d.a["NRVADRES.FIL"] = d.c["NRVADRES.FIL"];
    d.a["NRVMEMO.FIL"] = crashtest::Bytes(
        MemoBytes({Memo(0, 1, {"Anna, edited"}), Memo(-1, 2, {"freed"}), Memo(0, 3, {"Cleo, edited"})}), Day(4));
    return d;
}

// An address file of the previous layout, for REFILER.
Disk OldLayout() {
    Disk d = DiaryOnly();
    d.c["NRVADRES.FIL"] = crashtest::Bytes(
        Person("Anna", "Berg", "Oslo").ToBytes().substr(6) + Person("Karl", "Lee", "Rome").ToBytes().substr(6),
        Day(3));
    return d;
}

// ---- The table ----

// A packing marked complete and not yet finished.
const std::vector<Pending> kPacking = {{"C:MEMOPACK.$$$", {"C:addresses"}, {"C:MEMO.$$$"}}};
// An address file and a memo file marked to take their places on the
// diskette, which the next diskette copy finishes; in the data directory
// the next start does.
const std::vector<Pending> kPairOnDiskette = {
    {"A:PAIRCOPY.$$$", {"A:addresses"}, {"A:NRVADRES.$$$", "A:NRVMEMO.$$$"}}};

const std::vector<WritePath>& Table() {
    // The diary's entry form, with an alarm later today: the alarms are
    // handed off again at the way out.
    const std::string entry = "F2 'Meeting Enter 'Work Enter '12272026 Tab '1100 Enter Enter Enter Enter Esc Enter";
    const std::string nextEntry = "F2 'Optician Enter 'Health Enter '12262030 Enter Enter Enter Enter Esc Enter";
    // Lunch, every day from 27 to 31 December.
    const std::string carry = "F3 Tab Tab Down Tab Enter '2 Enter Up Enter Enter Enter Enter Enter Enter Esc";
    static const std::vector<WritePath> table = {
        // ---- The diary ----
        {.name = "DiaryEntryForm", .before = DiaryOnly, .command = Norvan(entry),
         .next = Norvan(nextEntry), .changes = {"C:diary", "C:~~~1.ALM"}},
        {.name = "CalendarEntryForm", .before = DiaryOnly,
         .command = Norvan("F5 Enter Tab Enter 'Lunch Enter Enter Enter Esc Esc"),
         .next = Norvan("F5 Enter Tab Enter 'Tea Enter Enter Enter Esc Esc"), .changes = {"C:diary"}},
        {.name = "DiaryRemoval", .before = DiaryOnly,
         .command = Norvan("F4 Tab Tab Enter '2 Enter Enter Enter Esc"),
         .next = Norvan("F4 Tab Tab Enter '1 Enter Enter Enter Esc"), .changes = {"C:diary"}},
        {.name = "DiaryChangeList", .before = DiaryOnly,
         .command = Norvan("F3 Tab Tab Enter '1 Enter Tab Tab Enter End Space 'Smith Enter Esc Enter"),
         .next = Norvan("F3 Tab Tab Enter '2 Enter Tab Tab Enter End Space 'Jones Enter Esc Enter"),
         .changes = {"C:diary"}},
        {.name = "CarryThrough", .before = DiaryOnly, .command = Norvan(carry), .next = Norvan(carry),
         .changes = {"C:diary"}},
        {.name = "Pastsweep", .before = PastEvents, .command = Norvan("Alt+D P Enter Enter"),
         .next = Norvan("Alt+D P Enter Enter"), .changes = {"C:diary+C:NORVAN.HIS"},
         .joined = {{"C:diary", "C:NORVAN.HIS"}},
         .pending = {{"C:NORVAN.WRK", {"C:diary+C:NORVAN.HIS"}}}},
        {.name = "PastsweepFirstHistory", .before = FirstSweep, .command = Norvan("Alt+D P Enter Enter"),
         .next = Norvan("Alt+D P Enter Enter"), .changes = {"C:diary+C:NORVAN.HIS"},
         .joined = {{"C:diary", "C:NORVAN.HIS"}},
         .pending = {{"C:NORVAN.WRK", {"C:diary+C:NORVAN.HIS"}}}},
        {.name = "DiarySort", .before = UnsortedDiary, .command = Norvan(nextEntry),
         .next = Norvan(nextEntry), .changes = {"C:diary"}},
        // ---- The configuration, the boot report and the alarm hand-off ----
        {.name = "ConfigWrite", .before = DiaryOnly, .command = Norvan("Alt+C n"),
         .next = Norvan("Alt+C f"), .changes = {"C:NORVAN.CFG"}},
        {.name = "ConfigRecreated", .before = BrokenConfig, .command = Norvan(""), .next = Norvan(""),
         .changes = {"C:NORVAN.CFG"}},
        {.name = "BootReport", .before = AlarmToday, .command = Program{false, {"Z3"}, "Esc"},
         .next = Program{false, {"Z3"}, "Esc"}, .changes = {"C:NORVAN.FRQ", "C:~~~1.ALM"}},
        {.name = "BootReportWithNothingToReport", .before = NothingToReport,
         .command = Program{false, {"Z1"}, ""}, .next = Program{false, {"Z1"}, ""},
         .changes = {"C:NORVAN.FRQ", "C:~~~1.ALM"}},
        // ---- The address book and its memos ----
        {.name = "AddressEntry", .before = AddressBook,
         .command = Norvan("F7 'Lena Enter 'Holm Enter Enter Enter Enter 'Bergen Up Up Up Up Up Up Enter Esc"),
         .next = Norvan("F7 'Olaf Enter 'Ek Enter Enter Enter Enter 'Oslo Up Up Up Up Up Up Enter Esc"),
         .changes = {"C:addresses"}},
        {.name = "AddressChange", .before = AddressBook, .command = Norvan("F8 PgDn Space 'X Up Enter Esc"),
         .next = Norvan("F8 PgDn Space 'Y Up Enter Esc"), .changes = {"C:addresses"}},
        {.name = "AddressRemoval", .before = AddressBook, .command = Norvan("F9 PgDn PgDn Space Enter Esc"),
         .next = Norvan("F9 PgDn PgDn Space Enter Esc"), .changes = {"C:addresses"}},
        {.name = "AddressRemovalWithItsMemo", .before = MemosForAll,
         .command = Norvan("F9 PgDn Space Enter Esc"), .next = Norvan("F9 PgDn Space Enter Esc"),
         .changes = {"C:addresses"}, .pending = kPacking, .later = {"C:MEMO.$$$"}, .packs = true},
        {.name = "AddressSort", .before = AddressBook, .command = Norvan("Alt+A S Down Space Enter"),
         .next = Norvan("Alt+A S Space Enter"), .changes = {"C:addresses"}},
        {.name = "MemoSaveNew", .before = AddressBook, .command = Norvan("F6 PgDn PgDn Ctrl-N 'Call Ctrl-S Esc"),
         .next = Norvan("F6 PgDn PgDn Ctrl-N 'Again Ctrl-S Esc"), .changes = {"C:addresses"}},
        // Enter answers the question for a missing memo file; where the file
        // is there, Ctrl-W takes the cursor back to the first line.
        {.name = "MemoSaveFirst", .before = NoMemoFile,
         .command = Norvan("F6 PgDn Ctrl-N Enter Ctrl-W 'Call Ctrl-S Esc"),
         .next = Norvan("F6 PgDn PgDn Ctrl-N Enter Ctrl-W 'Again Ctrl-S Esc"), .changes = {"C:addresses"}},
        {.name = "MemoSaveInPlace", .before = AddressBook, .command = Norvan("F6 PgDn Ctrl-N 'New Ctrl-S Esc"),
         .next = Norvan("F6 PgDn Ctrl-N 'Newer Ctrl-S Esc"), .changes = {"C:addresses"}},
        {.name = "MemoFreeAndPacking", .before = MemosForAll,
         .command = Norvan("F6 PgDn Ctrl-N Ctrl-W Esc Tab Enter Esc"),
         .next = Norvan("F6 PgDn PgDn Ctrl-N Ctrl-W Esc Tab Enter Esc"), .changes = {"C:addresses"},
         .pending = kPacking, .later = {"C:MEMO.$$$"}, .packs = true},
        {.name = "MemoExport", .before = AddressBook, .command = Norvan("F6 PgDn Ctrl-N Ctrl-X Enter Esc Esc"),
         .next = Norvan("F6 PgDn Ctrl-N Ctrl-X Enter Esc Esc"), .changes = {"C:NRVMEMO.ASC"}},
        // ---- Exports and merge files ----
        {.name = "ExportDbase", .before = AddressBook, .command = Norvan("Alt+A x Enter Enter"),
         .next = Norvan("Alt+A x Enter Enter"), .changes = {"C:MAILMERG.DBF"}},
        {.name = "ExportLotus", .before = AddressBook,
         .command = Norvan("Alt+A x Down Down Space Up Up Enter Enter"),
         .next = Norvan("Alt+A x Down Down Space Up Up Enter Enter"), .changes = {"C:MAILMERG.WK1"}},
        {.name = "ExportText", .before = AddressBook,
         .command = Norvan("Alt+A x Down Down Down Space Up Up Up Enter Space Enter Enter"),
         .next = Norvan("Alt+A x Down Down Down Space Up Up Up Enter Space Enter Enter"),
         .changes = {"C:MAILMERG.ASC"}},
        {.name = "MergeWord", .before = AddressBook, .command = Norvan("Alt+A m Enter Enter Space Enter Enter"),
         .next = Norvan("Alt+A m Enter Enter Space Enter Enter"), .changes = {"C:MAILMERG.DBF"}},
        {.name = "MergeWordPerfect", .before = AddressBook,
         .command = Norvan("Alt+A m Down Enter Space Enter Enter Enter"),
         .next = Norvan("Alt+A m Down Enter Space Enter Enter Enter"), .changes = {"C:MERGE.WP"}},
        // ---- Back-Up, Restore and Transfer ----
        {.name = "BackUp", .before = OlderDiskette, .command = Norvan("Alt+U B Enter Enter"),
         .next = Norvan("Alt+U B Enter Enter"), .changes = {"A:diary", "A:addresses"},
         .pending = kPairOnDiskette, .pairFromOneSide = true},
        {.name = "Restore", .before = OlderDiskette, .command = Norvan("Alt+U R Enter Enter"),
         .next = Norvan("Alt+U R Enter Enter"), .changes = {"C:diary", "C:addresses"},
         .pending = kPairOnDiskette, .pairFromOneSide = true},
        {.name = "TransferToDiskette", .before = OlderDiskette, .command = Norvan("Alt+U T Enter Enter"),
         .next = Norvan("Alt+U T Enter Enter"), .changes = {"A:diary", "A:addresses"},
         .pending = kPairOnDiskette, .pairFromOneSide = true},
        {.name = "TransferFromDiskette", .before = NewerDiskette, .command = Norvan("Alt+U T Enter Enter"),
         .next = Norvan("Alt+U T Enter Enter"), .changes = {"C:diary", "C:addresses"},
         .pending = kPairOnDiskette, .pairFromOneSide = true},
        {.name = "TransferWithMixedDates", .before = MixedDates, .command = Norvan("Alt+U T Enter Enter"),
         .next = Norvan("Alt+U T Enter Enter"), .changes = {"A:diary", "A:addresses"},
         .pending = kPairOnDiskette, .pairFromOneSide = true},
        {.name = "TransferOfTheMemoFileAlone", .before = AlikeAddressFiles,
         .command = Norvan("Alt+U T Enter Enter"), .next = Norvan("Alt+U T Enter Enter"),
         .changes = {"C:addresses"}, .pending = kPairOnDiskette, .pairFromOneSide = true},
        // ---- REFILER ----
        {.name = "Refiler", .before = OldLayout, .command = Program{true, {}, ""},
         .next = Program{true, {}, ""}, .changes = {"C:addresses", "C:NRVADRES.OLD"}},
    };
    return table;
}

// ---- The check ----

std::string ViewOr(const Views& v, const std::string& name) {
    auto it = v.find(name);
    return it == v.end() ? std::string("(none)") : it->second;
}

std::set<std::string> NamesOf(std::initializer_list<const Views*> all) {
    std::set<std::string> names;
    for (const Views* v : all)
        for (const auto& e : *v) names.insert(e.first);
    return names;
}

// Runs the program over a fresh copy of the files; the files after it.
struct Ran {
    Disk disk;
    crashtest::Outcome outcome;
    std::vector<crashtest::Step> steps;
};
Ran RunOn(const Disk& start, const Program& program) {
    Drives drives;
    drives.Write(start);
    Ran r;
    r.outcome = crashtest::Run(drives, program, &r.steps);
    r.disk = drives.Read();
    return r;
}

const std::pair<const char*, const std::map<std::string, FileState> Disk::*> kDrives[] = {
    {"C:", &Disk::c}, {"A:", &Disk::a}};

// What a write path's files may be: before and after the command, and
// what the next command makes of either.
struct Expected {
    const WritePath& path;
    Views before, after, nextOnBefore, nextOnAfter;

    // The faults of the files after the next start.
    void AtNextStart(const Disk& disk, std::vector<std::string>& faults) const {
        std::set<std::string> excused, kept(path.later.begin(), path.later.end());
        for (const Pending& p : path.pending) {
            const auto& files = p.marker.rfind("A:", 0) == 0 ? disk.a : disk.c;
            if (!files.count(p.marker.substr(2))) continue;
            excused.insert(p.views.begin(), p.views.end());
            kept.insert(p.marker);
            kept.insert(p.keeps.begin(), p.keeps.end());
        }
        // Drive A and the places of exports are cleaned by the next command there.
        for (const std::string& w : crashtest::WorkFilesOf(disk.c))
            if (!kept.count("C:" + w)) faults.push_back("after the next start the work file " + w + " is left");
        const Views now = crashtest::ViewsOf(disk, path.joined);
        for (const std::string& name : NamesOf({&before, &after, &now})) {
            if (excused.count(name)) continue;
            const std::string view = ViewOr(now, name);
            if (view != ViewOr(before, name) && view != ViewOr(after, name))
                faults.push_back("after the next start " + name + " is neither as before nor as after:\n" + view);
        }
        for (const auto& [drive, files] : kDrives)
            if (!excused.count(std::string(drive) + "addresses"))
                for (const std::string& f : crashtest::LinkFaults(disk.*files, false))
                    faults.push_back("after the next start on " + std::string(drive) + " " + f);
    }

    // The faults of the files after the next command.
    void AfterNextCommand(const Disk& disk, std::vector<std::string>& faults) const {
        for (const auto& [drive, files] : kDrives) {
            for (const std::string& w : crashtest::WorkFilesOf(disk.*files))
                faults.push_back("after the next command the work file " + std::string(drive) + w + " is left");
            for (const std::string& f : crashtest::LinkFaults(disk.*files, path.packs))
                faults.push_back("after the next command on " + std::string(drive) + " " + f);
        }
        const Views now = crashtest::ViewsOf(disk, path.joined);
        for (const std::string& name : NamesOf({&nextOnBefore, &nextOnAfter, &now})) {
            const std::string view = ViewOr(now, name);
            if (view != ViewOr(nextOnBefore, name) && view != ViewOr(nextOnAfter, name))
                faults.push_back("after the next command " + name +
                                 " is not what it makes of the files before or after:\n" + view);
        }
    }

    // A pair that went between the drives mixed, with no crash at all.
    void PairsFromOneSide(std::vector<std::string>& faults) const {
        if (!path.pairFromOneSide) return;
        for (const auto& [what, views] : {std::pair{"after the command", &after},
                                          std::pair{"after the next command on the files before", &nextOnBefore},
                                          std::pair{"after the next command on the files after", &nextOnAfter}})
            for (const auto& [drive, files] : kDrives) {
                const std::string name = std::string(drive) + "addresses", view = ViewOr(*views, name);
                if (view != ViewOr(before, "C:addresses") && view != ViewOr(before, "A:addresses"))
                    faults.push_back(std::string(what) + " " + name +
                                     " is neither drive's address book before:\n" + view);
            }
    }
};

// The faults of one crash point: the command stopped dead before step k,
// then the next start and the next command.
std::vector<std::string> FaultsOfCrashPoint(const Expected& expected, const Disk& before, int k) {
    const WritePath& path = expected.path;
    std::vector<std::string> faults;
    Drives drives;
    drives.Write(before);
    if (crashtest::RunStoppedBefore(drives, path.command, k) != crashtest::Stop::AtStep) {
        faults.push_back("the run did not stop there");
        return faults;
    }
    Disk atStart;
    bool started = false;
    const crashtest::Outcome again = crashtest::Run(drives, path.next, nullptr, [&] {
        atStart = drives.Read();
        started = true;
    });
    const Disk end = drives.Read();
    if (!again.failure.empty()) faults.push_back("the next run: " + again.failure);
    // A boot run has no interactive start: its files are looked at after it.
    expected.AtNextStart(started ? atStart : end, faults);
    expected.AfterNextCommand(end, faults);
    return faults;
}

void PrintTo(const WritePath& path, std::ostream* os) { *os << path.name; }

// Failing crash points reported in full (NORVAN_CRASH_ALL=1: every one).
const size_t kReportsShown = std::getenv("NORVAN_CRASH_ALL") ? SIZE_MAX : 5;

class CrashTable : public ::testing::TestWithParam<WritePath> {};

TEST_P(CrashTable, EveryStepStoppedDead) {
    const WritePath& path = GetParam();
    const auto started = std::chrono::steady_clock::now();
    Disk before;
    {
        Drives d;
        d.Write(path.before());
        before = d.Read();  // with the dates as the file system keeps them
    }
    const Ran done = RunOn(before, path.command);
    ASSERT_EQ(done.outcome.failure, "");
    const Ran next0 = RunOn(before, path.next), next1 = RunOn(done.disk, path.next);
    ASSERT_EQ(next0.outcome.failure, "");
    ASSERT_EQ(next1.outcome.failure, "");
    const Expected expected{path, crashtest::ViewsOf(before, path.joined),
                            crashtest::ViewsOf(done.disk, path.joined),
                            crashtest::ViewsOf(next0.disk, path.joined),
                            crashtest::ViewsOf(next1.disk, path.joined)};
    if (std::getenv("NORVAN_CRASH_SHOW"))
        for (const auto& [name, view] : expected.after)
            if (view != ViewOr(expected.before, name))
                std::printf("---- %s before:\n%s\n---- after:\n%s\n", name.c_str(),
                            ViewOr(expected.before, name).c_str(), view.c_str());
    for (const std::string& name : path.changes)
        ASSERT_NE(ViewOr(expected.before, name), ViewOr(expected.after, name))
            << name << " is not changed by the command";

    std::vector<std::string> reports;
    expected.PairsFromOneSide(reports);
    const bool mixed = !reports.empty();
    const int steps = static_cast<int>(done.steps.size());
    int failed = 0;
    for (int k = 1; k <= steps; ++k) {
        const std::vector<std::string> faults = FaultsOfCrashPoint(expected, before, k);
        if (faults.empty()) continue;
        ++failed;
        std::string text = "stopped before step " + std::to_string(k) + " of " + std::to_string(steps) +
                           " (" + crashtest::Describe(done.steps[size_t(k - 1)]) + ")";
        for (const std::string& f : faults) text += "\n  " + f;
        reports.push_back(text);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("[crash table] %s: %d steps, %d crash points, %d failed%s, %.1f s\n", path.name, steps,
                steps, failed, mixed ? ", the pair mixed without a crash" : "", seconds);
    if (std::getenv("NORVAN_CRASH_STEPS"))
        for (int k = 1; k <= steps; ++k)
            std::printf("  %d %s\n", k, crashtest::Describe(done.steps[size_t(k - 1)]).c_str());
    if (path.fault) {
        // Not mended yet: the table must still find it.
        EXPECT_FALSE(reports.empty()) << path.name << " no longer shows its fault: " << path.fault;
        if (!reports.empty())
            std::printf("[crash table] the known fault, %s:\n%s\n", path.fault, reports[0].c_str());
        return;
    }
    for (size_t i = 0; i < reports.size() && i < kReportsShown; ++i) ADD_FAILURE() << reports[i];
    EXPECT_EQ(failed, 0) << path.name;
    EXPECT_FALSE(mixed) << path.name;
}

INSTANTIATE_TEST_SUITE_P(WritePaths, CrashTable, ::testing::ValuesIn(Table()),
                         [](const ::testing::TestParamInfo<WritePath>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
