// Back-up, restore and transfer against a drive A mapped to a temporary
// directory: the room rule, the date comparison, the lines each file gets,
// failed copies, the closing waits and a missing diskette.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/error_handler.h"
#include "platform/dos.h"
#include "platform/dos_test_seam.h"
#include "tests/utilities/utilities_rig.h"
#include "tests/support/golden_screen.h"
#include "tests/support/test_support.h"
#include "utilities/diskette_copies.h"

namespace {

using testsupport::FileExists;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

using Command = void (*)(toolkit::Toolkit&, const std::string&, const std::string&,
                         const std::string&);

struct Stamp {
    int year, month, day, hour, minute;
};

// Drive C: is the rig's directory, drive A: a second one.
struct DisketteRig : utilitiestest::UtilitiesRig {
    testsupport::TempDir a;
    std::vector<std::string> lines;  // the window's interior rows 1 to 17, trimmed
    std::optional<platform::Screen> shown;  // the whole screen then
    int questions = 0;               // diskette questions seen

    DisketteRig() { platform::DosTestSeam(dos()).mapDrive('A', a.path()); }
    platform::Dos& dos() { return machine->dos(); }
    std::string c(const std::string& name) const { return dir.file(name); }
    std::string d(const std::string& name) const { return a.file(name); }

    // A file with bytes and a DOS date and time.
    void Put(const std::string& hostPath, const std::string& bytes, Stamp t = {1996, 3, 2, 8, 0}) {
        WriteFileBytes(hostPath, bytes);
        int h = -1;
        ASSERT_EQ(dos().open(hostPath, platform::Access::ReadWrite, platform::Share::Compat, h), 0);
        dos().setStamp(h, platform::PackDosDate(t.year, t.month, t.day),
                       platform::PackDosTime(t.hour, t.minute, 0));
        dos().close(h);
    }
    std::string StampOf(const std::string& hostPath) {
        std::vector<platform::FindEntry> found;
        dos().find(hostPath, 0, found);
        return found.empty() ? "" : std::to_string(found[0].date) + "/" + std::to_string(found[0].time);
    }

    // Runs a command: OK in the diskette question, then the window's lines
    // are read while it waits and `closing` is typed.
    void Run(Command command, const std::string& closing = "Enter") {
        WhenAsked("Enter");
        WhenDone([this, closing] { backend->keys(closing); });
        Go(command);
    }
    // The next diskette question is answered with these keys.
    void WhenAsked(const std::string& keys) {
        backend->When("-diskette in", [this, keys] {
            ++questions;
            backend->keys(keys);
        });
    }
    void WhenDone(std::function<void()> then) {
        backend->When("Press any key to finish", [this, then] {
            lines.clear();
            shown = machine->screen();
            for (int r = 1; r <= 17; ++r) lines.push_back(toolkit::Trimmed(Text(4 + r, 20, 43)));
            then();
        });
    }
    void Go(Command command) {
        command(tk(), "NORVAN.FIL", "NRVADRES.FIL", "NRVMEMO.FIL");
    }
    const std::string& Line(int row) const { return lines.at(static_cast<size_t>(row - 1)); }
    // The keys typed that no one took.
    int KeysLeft() {
        int n = 0;
        for (int i = 0; i < 5; ++i)
            while (machine->readKeyNoWait()) ++n;
        return n;
    }
    // The screen below the menu bar, where the desktop clock does not run.
    std::string BelowTheBar() {
        std::string out;
        for (int row = 2; row <= platform::Screen::kRows; ++row)
            out += platform::ScreenRow(screen(), row) + platform::ScreenAttrRow(screen(), row);
        return out;
    }
};

TEST(BackUpTest, TheOldCopyCountsAsRoom) {
    struct Case {
        const char* name;
        int diary;     // bytes of the working diary
        int old;       // bytes of the diskette copy, -1 for none
        int freeBytes; // free on the diskette
        const char* line;
        bool copied;
    } cases[] = {
        {"fits only in the old copy's place", 100000, 50000, 60000,
         "NORVAN.FIL copying is done...", true},
        {"no old copy, no room", 100000, -1, 60000, "Not enough space on Drive A!", false},
        {"too big even in the old copy's place", 100000, 30000, 60000,
         "Not enough space on Drive A!", false},
        {"fits beside the old copy", 1000, 500, 60000, "NORVAN.FIL copying is done...", true},
        {"exactly the room there is", 60000, -1, 60000, "NORVAN.FIL copying is done...", true},
    };
    for (const Case& k : cases) {
        DisketteRig r;
        const std::string diary(static_cast<size_t>(k.diary), 'n');
        const std::string old(static_cast<size_t>(k.old < 0 ? 0 : k.old), 'o');
        r.Put(r.c("NORVAN.FIL"), diary);
        if (k.old >= 0) r.Put(r.d("NORVAN.FIL"), old, {1995, 1, 1, 12, 0});
        platform::DosTestSeam(r.dos()).setCapacity(
            'A', static_cast<uint64_t>(k.freeBytes + (k.old < 0 ? 0 : k.old)));
        r.Run(utilities::BackUpDataFiles);
        EXPECT_EQ(r.Line(5), "NORVAN.FIL is copied to Drive A...") << k.name;
        EXPECT_EQ(r.Line(6), k.line) << k.name;
        EXPECT_EQ(r.ErrorTones(), k.copied ? 0 : 1) << k.name;
        if (k.copied) {
            EXPECT_EQ(ReadFileBytes(r.d("NORVAN.FIL")), diary) << k.name;
            EXPECT_EQ(r.StampOf(r.d("NORVAN.FIL")), r.StampOf(r.c("NORVAN.FIL"))) << k.name;
        } else {
            EXPECT_EQ(FileExists(r.d("NORVAN.FIL")), k.old >= 0) << k.name;
            if (k.old >= 0) {
                EXPECT_EQ(ReadFileBytes(r.d("NORVAN.FIL")), old) << k.name;
            }
        }
        EXPECT_EQ(ReadFileBytes(r.c("NORVAN.FIL")), diary) << k.name;
    }
}

// Drive A mapped to the data directory itself: the "diskette copy" is the
// working file, which a back-up short of room must never remove.
TEST(BackUpTest, ADisketteThatIsTheDataDirectoryKeepsTheWorkingFile) {
    DisketteRig r;
    platform::DosTestSeam(r.dos()).mapDrive('A', r.dir.path());
    const std::string diary(100000, 'n');
    r.Put(r.c("NORVAN.FIL"), diary);
    platform::DosTestSeam(r.dos()).setCapacity('A', 150000);  // 50,000 bytes free, the file's own 100,000 as room
    r.Run(utilities::BackUpDataFiles);
    EXPECT_EQ(r.Line(5), "NORVAN.FIL is copied to Drive A...");
    EXPECT_EQ(r.Line(6), "NORVAN.FIL copying has FAILED!");  // no room beside it
    EXPECT_TRUE(ReadFileBytes(r.c("NORVAN.FIL")) == diary);
}

TEST(BackUpTest, EachFileOnItsRowsAndAMissingOneSkipped) {
    DisketteRig r;
    r.Put(r.c("NORVAN.FIL"), "diary");
    r.Put(r.c("NRVADRES.FIL"), "addresses");
    r.Run(utilities::BackUpDataFiles);
    // The window, interior rows 5 to 20 and columns 19 to 62, as it waits.
    EXPECT_TRUE(testsupport::ScreenShows(*r.shown, 4, 18, {
        "┌────────────────────────────────────────────┐",
        "│ BACK-UP 'Utility'                          │",
        "│                                            │",
        "│                                            │",
        "├────────────────────────────────────────────┤",
        "│ NORVAN.FIL is copied to Drive A...         │",
        "│ NORVAN.FIL copying is done...              │",
        "│                                            │",
        "│ NRVADRES.FIL copying to Drive A...         │",
        "│ NRVADRES.FIL copying is done...            │",
        "│                                            │",
        "│ NRVMEMO.FIL not found...                   │",
        "│                                            │",
        "│                                            │",
        "│ Ready! The diskette may be removed...      │",
        "│  ****     Press any key to finish    ***   │",
        "│                                            │",
        "└────────────────────────────────────────────┘",
    }));
    EXPECT_EQ(ReadFileBytes(r.d("NORVAN.FIL")), "diary");
    EXPECT_EQ(ReadFileBytes(r.d("NRVADRES.FIL")), "addresses");
    EXPECT_FALSE(FileExists(r.d("NRVMEMO.FIL")));
}

// A copy onto the diskette cut short by a kill leaves its work file there;
// the next back-up or transfer removes it and has its room again, while the
// work file of a copy another running program is still writing stays.
TEST(DisketteCopiesTest, AWorkFileAKilledCopyLeftOnTheDisketteGoes) {
    struct Case {
        const char* name;
        Command command;
        int doneRow;
    } cases[] = {
        {"back-up", utilities::BackUpDataFiles, 6},
        {"transfer", utilities::TransferDataFiles, 6},
    };
    for (const Case& k : cases) {
        DisketteRig r;
        const std::string diary(60000, 'n');
        r.Put(r.c("NORVAN.FIL"), diary);
        const std::string stale = r.d("~NV1A2B3.$$$"), live = r.d("~NVZZZZZ.$$$");
        WriteFileBytes(stale, std::string(50000, 'h'));
        WriteFileBytes(live, std::string(1000, 'l'));
        const int held = ::open(live.c_str(), O_RDONLY);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        platform::DosTestSeam(r.dos()).setCapacity('A', 110000);  // 59,000 bytes free beside both work files
        r.Run(k.command);
        ::close(held);
        EXPECT_EQ(r.Line(k.doneRow), "NORVAN.FIL copying is done...") << k.name;
        EXPECT_TRUE(ReadFileBytes(r.d("NORVAN.FIL")) == diary) << k.name;
        EXPECT_FALSE(FileExists(stale)) << k.name;
        EXPECT_EQ(ReadFileBytes(live), std::string(1000, 'l')) << k.name;
    }
}

TEST(RestoreTest, AnEmptyDisketteChangesNothing) {
    DisketteRig r;
    r.Put(r.c("NORVAN.FIL"), "diary");
    r.Run(utilities::RestoreDataFiles);
    EXPECT_EQ(r.Line(1), "RESTORE 'Utility'");
    EXPECT_EQ(r.Line(5), "NORVAN.FIL not found...");
    EXPECT_EQ(r.Line(8), "NRVADRES.FIL not found...");
    EXPECT_EQ(r.Line(11), "NRVMEMO.FIL not found...");
    EXPECT_EQ(r.Line(14), "Ready! The diskette may be removed..");
    EXPECT_EQ(r.Line(15), " ****   Press any key to finish    ***");
    EXPECT_EQ(ReadFileBytes(r.c("NORVAN.FIL")), "diary");
    EXPECT_FALSE(FileExists(r.c("NRVADRES.FIL")));
}

TEST(RestoreTest, CopiesEachFileTheDisketteHolds) {
    DisketteRig r;
    r.Put(r.c("NORVAN.FIL"), "old diary");
    r.Put(r.d("NORVAN.FIL"), "diskette diary", {2001, 5, 3, 14, 6});
    r.Put(r.d("NRVMEMO.FIL"), "diskette memos");
    r.Run(utilities::RestoreDataFiles);
    EXPECT_EQ(r.Line(5), "NORVAN.FIL copying from Drive A...");
    EXPECT_EQ(r.Line(6), "NORVAN.FIL copying is done...");
    EXPECT_EQ(r.Line(8), "NRVADRES.FIL not found...");
    EXPECT_EQ(r.Line(11), "NRVMEMO.FIL copying from Drive A...");
    EXPECT_EQ(r.Line(12), "NRVMEMO.FIL copying is done...");
    EXPECT_EQ(ReadFileBytes(r.c("NORVAN.FIL")), "diskette diary");
    EXPECT_EQ(ReadFileBytes(r.c("NRVMEMO.FIL")), "diskette memos");
    EXPECT_EQ(r.StampOf(r.c("NORVAN.FIL")), r.StampOf(r.d("NORVAN.FIL")));
}

// A restore that runs out of room on drive C fails part-way: the line says
// so and the working file is what it was, byte for byte, with nothing left
// beside it.
TEST(RestoreTest, AFailedRestoreLeavesTheWorkingFile) {
    DisketteRig r;
    const std::string working(1000, 'w');
    r.Put(r.c("NORVAN.FIL"), working);
    r.Put(r.d("NORVAN.FIL"), std::string(5000, 'd'));
    platform::DosTestSeam(r.dos()).setCapacity('C', 3000);
    r.Run(utilities::RestoreDataFiles);
    EXPECT_EQ(r.Line(5), "NORVAN.FIL copying from Drive A...");
    EXPECT_EQ(r.Line(6), "NORVAN.FIL copying has FAILED!");
    EXPECT_EQ(r.ErrorTones(), 1);
    EXPECT_EQ(ReadFileBytes(r.c("NORVAN.FIL")), working);
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(r.dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

// The copy itself fails (a read-only diskette copy, a diskette that fills
// up): the failure line stands where the copy-finished line would, and the
// diskette copy stays as it was.
TEST(DisketteCopiesTest, AFailedCopyIsReportedAsFailed) {
    {
        DisketteRig r;
        r.Put(r.c("NORVAN.FIL"), "new diary");
        r.Put(r.d("NORVAN.FIL"), "old diary");
        r.dos().setAttributes(r.d("NORVAN.FIL"), platform::fileattr::ReadOnly);
        r.Run(utilities::BackUpDataFiles);
        EXPECT_EQ(r.Line(6), "NORVAN.FIL copying has FAILED!");
        EXPECT_EQ(ReadFileBytes(r.d("NORVAN.FIL")), "old diary");
    }
    {
        // Transfer makes no room test when both copies exist.
        DisketteRig r;
        r.Put(r.c("NRVADRES.FIL"), std::string(9000, 'n'), {1996, 3, 2, 9, 0});
        r.Put(r.d("NRVADRES.FIL"), std::string(2000, 'o'), {1996, 3, 1, 9, 0});
        platform::DosTestSeam(r.dos()).setCapacity('A', 5000);
        r.Run(utilities::TransferDataFiles);
        EXPECT_EQ(r.Line(9), "Checking filedate NRVADRES.FIL..");
        EXPECT_EQ(r.Line(10), "NRVADRES.FIL copying TO Drive A...");
        EXPECT_EQ(r.Line(11), "NRVADRES.FIL copying has FAILED!");
        EXPECT_EQ(ReadFileBytes(r.d("NRVADRES.FIL")), std::string(2000, 'o'));
    }
}

// Symbolic links at the copies' names. A copy onto the diskette replaces a
// link there with the copy itself and never writes what the link names; a
// copy back into the data directory follows a data file's link there, as
// every write of a data file does, and the file it names gets the copy.
TEST(DisketteCopiesTest, LinksOnTheDisketteAreReplacedLinksAtTheDataFilesFollowed) {
    struct Case {
        const char* name;
        Command command;
        bool linkOnDiskette;  // else at the working file
        bool dangling;
        const char* line;  // on row 12 or 13, where the memo file's result stands
        int row;
    } cases[] = {
        {"back-up, link to a file", utilities::BackUpDataFiles, true, false,
         "NRVMEMO.FIL copying is done...", 12},
        {"back-up, link to nothing", utilities::BackUpDataFiles, true, true,
         "NRVMEMO.FIL copying is done...", 12},
        {"transfer to the diskette, link to a file", utilities::TransferDataFiles, true, false,
         "NRVMEMO.FIL copying TO Drive A...", 13},
        {"transfer to the diskette, link to nothing", utilities::TransferDataFiles, true, true,
         "NRVMEMO.FIL copying is done...", 13},
        {"restore onto a linked data file", utilities::RestoreDataFiles, false, false,
         "NRVMEMO.FIL copying is done...", 12},
        {"transfer onto a linked data file", utilities::TransferDataFiles, false, false,
         "NRVMEMO.FIL copying FROM Drive A...", 13},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DisketteRig r;
        testsupport::TempDir elsewhere;
        const std::string target = elsewhere.file("NRVMEMO.FIL");
        // The newer copy is the one that goes: the working file onto the
        // diskette, the diskette's back into the data directory.
        const Stamp older{1996, 3, 1, 9, 0}, newer{1996, 3, 2, 9, 0};
        const std::string link = k.linkOnDiskette ? r.d("NRVMEMO.FIL") : r.c("NRVMEMO.FIL");
        const std::string copied = k.linkOnDiskette ? "working memos" : "diskette memos";
        if (!k.dangling) r.Put(target, "linked memos", older);
        std::filesystem::create_symlink(target, link);
        if (k.linkOnDiskette)
            r.Put(r.c("NRVMEMO.FIL"), "working memos", newer);
        else
            r.Put(r.d("NRVMEMO.FIL"), "diskette memos", newer);
        r.Run(k.command);
        EXPECT_EQ(r.Line(k.row), k.line);
        EXPECT_EQ(ReadFileBytes(link), copied);
        EXPECT_EQ(std::filesystem::is_symlink(link), !k.linkOnDiskette);
        if (k.dangling)
            EXPECT_FALSE(FileExists(target));
        else
            EXPECT_EQ(ReadFileBytes(target), k.linkOnDiskette ? "linked memos" : copied);
        EXPECT_EQ(r.StampOf(link), r.StampOf(k.linkOnDiskette ? r.c("NRVMEMO.FIL")
                                                               : r.d("NRVMEMO.FIL")));
    }
}

TEST(TransferTest, TheNewerCopyReplacesTheOlder) {
    struct Case {
        const char* name;
        Stamp working, diskette;
        const char* line;  // on the second date-check row
        bool toDiskette, fromDiskette;
    } cases[] = {
        {"working file later in the day", {1996, 3, 2, 8, 0}, {1996, 3, 1, 23, 0},
         "NORVAN.FIL copying TO Drive A...", true, false},
        {"diskette copy an hour later", {1996, 3, 2, 8, 0}, {1996, 3, 2, 9, 0},
         "NORVAN.FIL copying FROM Drive A...", false, true},
        {"2001 against 1999", {2001, 1, 1, 8, 0}, {1999, 12, 31, 23, 58},
         "NORVAN.FIL copying TO Drive A...", true, false},
        {"equal dates and times", {1996, 3, 2, 8, 0}, {1996, 3, 2, 8, 0},
         "Files are identical......", false, false},
    };
    for (const Case& k : cases) {
        DisketteRig r;
        r.Put(r.c("NORVAN.FIL"), "working", k.working);
        r.Put(r.d("NORVAN.FIL"), "diskette", k.diskette);
        r.Run(utilities::TransferDataFiles);
        EXPECT_EQ(r.Line(1), "TRANSFER-Utility") << k.name;
        EXPECT_EQ(r.Line(3), "Automatic file-exchange") << k.name;
        EXPECT_EQ(r.Line(5), "") << k.name;
        EXPECT_EQ(r.Line(6), "Checking filedate NORVAN.FIL....") << k.name;
        EXPECT_EQ(r.Line(7), k.line) << k.name;
        EXPECT_EQ(r.Line(8), "") << k.name;  // no copy-finished line here
        EXPECT_EQ(r.Line(9), "NRVADRES.FIL not found...") << k.name;
        EXPECT_EQ(r.Line(12), "NRVMEMO.FIL not found...") << k.name;
        EXPECT_EQ(r.Line(15), "Ready! The diskette may be removed..") << k.name;
        const std::string expected = k.fromDiskette ? "diskette" : "working";
        EXPECT_EQ(ReadFileBytes(r.c("NORVAN.FIL")), k.fromDiskette ? "diskette" : "working")
            << k.name;
        EXPECT_EQ(ReadFileBytes(r.d("NORVAN.FIL")), k.toDiskette ? "working" : "diskette")
            << k.name;
        // Both copies now carry one date: a second transfer finds them identical.
        r.Run(utilities::TransferDataFiles);
        EXPECT_EQ(r.Line(7), "Files are identical......") << k.name;
    }
}

// A working file deep in the host tree (past a DOS path's 64 characters) is
// dated like any other; one whose date the stamp service cannot read at all
// (a path past the 1,023 characters it takes) decides nothing: neither copy
// replaces the other.
TEST(TransferTest, DeepHostPathsAndUnreadableDates) {
    struct Case {
        int levels;  // directories of 200 characters below C:
        const char* line;
        const char* working;
        const char* diskette;
    } cases[] = {
        {1, "NORVAN.FIL copying TO Drive A...", "working", "working"},
        {6, "NORVAN.FIL has no readable date!", "working", "diskette"},
    };
    for (const Case& k : cases) {
        DisketteRig r;
        std::string deep = r.c(std::string(200, 'D'));
        for (int i = 1; i < k.levels; ++i) deep += "/" + std::string(200, 'D');
        std::filesystem::create_directories(deep);
        const std::string diary = deep + "/NORVAN.FIL";
        r.Put(diary, "working", {2001, 1, 1, 8, 0});
        r.Put(r.d("NORVAN.FIL"), "diskette", {1999, 1, 1, 8, 0});
        r.WhenAsked("Enter");
        r.WhenDone([&r] { r.backend->keys("Enter"); });
        utilities::TransferDataFiles(r.tk(), diary, "NRVADRES.FIL", "NRVMEMO.FIL");
        EXPECT_EQ(r.Line(7), k.line) << k.levels;
        EXPECT_EQ(ReadFileBytes(diary), k.working) << k.levels;
        EXPECT_EQ(ReadFileBytes(r.d("NORVAN.FIL")), k.diskette) << k.levels;
    }
}

TEST(TransferTest, AMissingCopyIsMade) {
    DisketteRig r;
    r.Put(r.c("NORVAN.FIL"), "diary here");
    r.Put(r.d("NRVADRES.FIL"), "addresses there");
    r.Run(utilities::TransferDataFiles);
    EXPECT_EQ(r.Line(5), "NORVAN.FIL copying TO Drive A...");
    EXPECT_EQ(r.Line(6), "NORVAN.FIL copying is done...");
    EXPECT_EQ(r.Line(9), "NRVADRES.FIL copying FROM Drive A...");
    EXPECT_EQ(r.Line(10), "NRVADRES.FIL copying is done...");
    EXPECT_EQ(r.Line(12), "NRVMEMO.FIL not found...");
    EXPECT_EQ(ReadFileBytes(r.d("NORVAN.FIL")), "diary here");
    EXPECT_EQ(ReadFileBytes(r.c("NRVADRES.FIL")), "addresses there");

    // Without room for it on the diskette the copy is refused.
    DisketteRig full;
    full.Put(full.c("NORVAN.FIL"), std::string(3000, 'x'));
    platform::DosTestSeam(full.dos()).setCapacity('A', 2999);
    full.Run(utilities::TransferDataFiles);
    EXPECT_EQ(full.Line(6), "Not enough space on Drive A!");
    EXPECT_FALSE(FileExists(full.d("NORVAN.FIL")));
}

// The address file and the memo file go between the drives as a pair: the
// memo file goes the way its address file goes (its own dates decide only
// when the address files are alike), and one whose partner cannot come
// along stays where it is, so that neither drive holds the two files of
// two moments. The memo file's room test counts the waiting address copy
// as in place; a copy that then does not fit beside the old pair fails, and
// the old pair stays whole.
TEST(DisketteCopiesTest, TheAddressFileAndTheMemoFileGoAsAPair) {
    const Stamp older{1996, 3, 1, 9, 0}, newer{1996, 3, 2, 9, 0};
    struct File {
        int bytes;  // 0: missing
        Stamp stamp;
    };
    struct Case {
        const char* name;
        Command command;
        File workingAddresses, workingMemos, disketteAddresses, disketteMemos;
        int capacity;  // of drive A, 0 for the host's
        std::vector<std::pair<int, const char*>> lines;
        int errorTones;
        // What the working and the diskette's address and memo file hold
        // after it: a and m the working files before, A and M the
        // diskette's, - none.
        const char* after;
    } cases[] = {
        {"a transfer takes the memo file the address file's way", utilities::TransferDataFiles,
         {300, newer}, {400, older}, {200, older}, {500, newer}, 0,
         {{9, "Checking filedate NRVADRES.FIL.."}, {10, "NRVADRES.FIL copying TO Drive A..."}, {11, ""},
          {12, "Checking filedate NRVMEMO.FIL.."}, {13, "NRVMEMO.FIL copying TO Drive A..."}, {14, ""}},
         0, "amam"},
        {"with the address files alike the memo file's own dates decide", utilities::TransferDataFiles,
         {300, newer}, {400, older}, {300, newer}, {500, newer}, 0,
         {{10, "Files are identical......"}, {13, "NRVMEMO.FIL copying FROM Drive A..."}, {14, ""}}, 0,
         "aMAM"},
        {"a memo file without room keeps the address file back", utilities::BackUpDataFiles,
         {300, newer}, {4000, newer}, {200, older}, {500, older}, 3000,
         {{8, "NRVADRES.FIL copying to Drive A..."}, {9, "NRVADRES.FIL not copied without NRVMEMO.FIL"},
          {11, "NRVMEMO.FIL copying to Drive A..."}, {12, "Not enough space on Drive A!"}},
         2, "amAM"},
        // 2,000 bytes free beside the waiting address copy: room for the memo
        // file in the old pair's place (so no refusal), not beside it.
        {"a memo copy that fills the diskette fails and the old pair stays", utilities::BackUpDataFiles,
         {300, newer}, {2500, newer}, {1200, older}, {100, older}, 3600,
         {{9, "NRVADRES.FIL not copied without NRVMEMO.FIL"}, {12, "NRVMEMO.FIL copying has FAILED!"}}, 2,
         "amAM"},
        {"a missing memo file keeps the address file from the diskette's memo file",
         utilities::BackUpDataFiles, {300, newer}, {0, newer}, {200, older}, {500, older}, 0,
         {{9, "NRVADRES.FIL not copied without NRVMEMO.FIL"}, {11, "NRVMEMO.FIL not found..."}}, 1,
         "a-AM"},
        {"nor does a restore bring an address file without its memo file", utilities::RestoreDataFiles,
         {300, older}, {400, older}, {200, newer}, {0, newer}, 0,
         {{8, "NRVADRES.FIL copying from Drive A..."}, {9, "NRVADRES.FIL not copied without NRVMEMO.FIL"},
          {11, "NRVMEMO.FIL not found..."}},
         1, "amA-"},
        {"nor a memo file without its address file", utilities::RestoreDataFiles, {300, older},
         {400, older}, {0, newer}, {500, newer}, 0,
         {{8, "NRVADRES.FIL not found..."}, {11, "NRVMEMO.FIL copying from Drive A..."},
          {12, "NRVMEMO.FIL not copied without NRVADRES.FIL"}},
         1, "am-M"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DisketteRig r;
        const std::string paths[] = {r.c("NRVADRES.FIL"), r.c("NRVMEMO.FIL"), r.d("NRVADRES.FIL"),
                                     r.d("NRVMEMO.FIL")};
        const File files[] = {k.workingAddresses, k.workingMemos, k.disketteAddresses, k.disketteMemos};
        const char fills[] = {'a', 'm', 'A', 'M'};
        std::map<char, std::string> before = {{'-', ""}};
        for (size_t i = 0; i < 4; ++i) {
            before[fills[i]] = std::string(static_cast<size_t>(files[i].bytes), fills[i]);
            if (files[i].bytes > 0) r.Put(paths[i], before[fills[i]], files[i].stamp);
        }
        if (k.capacity > 0)
            platform::DosTestSeam(r.dos()).setCapacity('A', static_cast<uint64_t>(k.capacity));
        r.Run(k.command);
        for (const auto& [row, text] : k.lines) EXPECT_EQ(r.Line(row), text) << "row " << row;
        EXPECT_EQ(r.ErrorTones(), k.errorTones);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(FileExists(paths[i]), k.after[i] != '-') << paths[i];
            EXPECT_TRUE(ReadFileBytes(paths[i]) == before[k.after[i]]) << paths[i];
        }
        // Nothing of the work is left on either drive.
        for (const std::string& dir : {r.dir.path(), r.a.path()})
            for (const auto& e : std::filesystem::directory_iterator(dir))
                EXPECT_EQ(e.path().string().find("$$$"), std::string::npos) << e.path();
    }
}

TEST(DisketteCopiesTest, StopInTheQuestionDoesNothing) {
    for (const char* keys : {"Esc", "Tab Enter"}) {
        DisketteRig r;
        r.Put(r.c("NORVAN.FIL"), "diary");
        const std::string before = r.BelowTheBar();
        r.WhenAsked(keys);
        r.Go(utilities::BackUpDataFiles);
        EXPECT_EQ(r.questions, 1) << keys;
        EXPECT_FALSE(FileExists(r.d("NORVAN.FIL"))) << keys;
        EXPECT_EQ(r.BelowTheBar(), before) << keys;
    }
}

// Transfer's closing wait takes Enter, Esc or a click and passes over
// letters and digits; back-up and restore close on any key.
TEST(DisketteCopiesTest, TheClosingWaits) {
    struct Case {
        Command command;
        const char* name;
        bool click;
        const char* closer;
        int left;  // keys still waiting afterwards
    } cases[] = {
        {utilities::TransferDataFiles, "transfer, Enter", false, "Enter", 0},
        {utilities::TransferDataFiles, "transfer, Esc", false, "Esc", 0},
        {utilities::TransferDataFiles, "transfer, a click", true, "", 0},
        {utilities::BackUpDataFiles, "back-up, a letter", false, "Enter", 2},
        {utilities::RestoreDataFiles, "restore, a letter", false, "Enter", 2},
    };
    for (const Case& k : cases) {
        DisketteRig r;
        r.WhenAsked("Enter");
        r.WhenDone([&r, &k] {
            r.backend->text("x7");
            r.backend->pause(3);
            if (k.click)
                r.backend->click(12, 40);
            else
                r.backend->keys(k.closer);
        });
        r.Go(k.command);
        EXPECT_EQ(r.KeysLeft(), k.left) << k.name;
        EXPECT_EQ(r.tk().window.GetTopWindowHandle(), 0) << k.name;
    }
}

// Without a diskette (drive A not mapped, or mapped to something that is
// no directory) the first look at it is "Disk not ready" in the error box;
// Yes runs the command again from the diskette question.
TEST(DisketteCopiesTest, NoDisketteGoesToTheErrorHandler) {
    for (const char* drive : {"unmapped", "a file"}) {
        DisketteRig r;
        r.Put(r.c("NORVAN.FIL"), "diary");
        if (std::string(drive) == "unmapped") {
            platform::DosTestSeam(r.dos()).unmapDrive('A');
        } else {
            WriteFileBytes(r.c("DRIVEA"), "not a directory");
            platform::DosTestSeam(r.dos()).mapDrive('A', r.c("DRIVEA"));
        }
        r.WhenAsked("Enter");
        std::string box;
        r.backend->When("Disk not ready", [&] {
            box = r.Dump();
            platform::DosTestSeam(r.dos()).mapDrive('A', r.a.path());
            r.backend->keys("Enter");  // Yes
        });
        r.WhenAsked("Enter");
        r.WhenDone([&r] { r.backend->keys("Enter"); });
        core::RunStepWithRetry(r.tk(), [&r] { r.Go(utilities::BackUpDataFiles); });
        EXPECT_NE(box.find("Try again ?"), std::string::npos) << drive;
        EXPECT_EQ(r.questions, 2) << drive;
        EXPECT_EQ(r.Line(6), "NORVAN.FIL copying is done...") << drive;
        EXPECT_EQ(ReadFileBytes(r.d("NORVAN.FIL")), "diary") << drive;
    }
}

TEST(DisketteCopiesTest, ComputeFileStamp) {
    using utilities::ComputeFileStamp;
    EXPECT_LT(ComputeFileStamp("31/12/99 23:59:58"), ComputeFileStamp("01/01/00 00:00:00"));
    EXPECT_LT(ComputeFileStamp("01/03/96 23:00:00"), ComputeFileStamp("02/03/96 08:00:00"));
    EXPECT_LT(ComputeFileStamp("02/03/96 08:00:00"), ComputeFileStamp("02/03/96 08:00:02"));
    EXPECT_EQ(ComputeFileStamp("02/03/96 08:00:00").seconds, 8 * 3600);
    EXPECT_EQ(ComputeFileStamp("05/03/01 14:07:08").day - ComputeFileStamp("05/03/80 14:07:08").day,
              7670);  // 2001 and 1980, not 1901
}

}  // namespace
