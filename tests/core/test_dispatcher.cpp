// The dispatcher: each menu item reaches its command with the values its
// row hands over, statuses become the standard notices, and the dispatcher
// either takes the next pending choice at once or goes back to the main loop.

#include <gtest/gtest.h>

#include <map>

#include "core/main_menu.h"
#include "core/program_exit.h"
#include "platform/runtime_failure.h"
#include "tests/support/program_rig.h"

namespace {

using testsupport::CoreAlone;
using testsupport::ProgramRig;
using testsupport::Shot;

// A program at its desktop with every command hook writing what it got
// into a log. A hook named in `leave` sets its status to that value; every
// hook also leaves the choice Quit pending, so whether the dispatcher went
// on at once shows in QuitRequested.
struct DispatchRig : ProgramRig {
    // One entry per hook call, in call order: the hook's name, a blank, then its arguments. A hook
    // without arguments therefore logs a trailing blank, as in "ShowMainHelp ".
    std::vector<std::string> log;
    // Keyed by hook name. A hook that has no entry here leaves its status as the dispatcher handed
    // it over.
    std::map<std::string, int16_t> leave;

    DispatchRig() : ProgramRig(CoreAlone()) {
        core::WorkingFiles& f = p().files;
        f.DiaryFilePath = "DIARY";
        f.ConfigFilePath = "\\NORVAN.CFG";
        f.HistoryFilePath = "HISTORY";
        f.AddressFilePath = "ADDRESS";
        f.MemoFilePath = "MEMO";
        f.AlarmFilePath = "ALARM";
        p().ScreenAttribute = 48;
        // The tests on this rig call the dispatcher without the main loop, so the menu is built
        // here, after the window and menu tables are reset.
        tk().window.ResetWindowTables();
        tk().menu.ResetMenuTables();
        core::BuildMainMenu(tk());
        Wire();
    }

    // Names a status by its address, not its value: several of them can hold 0 at once. The
    // parameter must stay a reference, because a copy would have its own address and come out as
    // "?".
    std::string Which(const int16_t& s) {
        if (&s == &p().CommandStatus) return "cs";
        if (&s == &p().DiaryToolStatus) return "ts";
        if (&s == &p().SelectionResult) return "sel";
        if (&s == &p().MergePlatform) return "mp";
        if (&s == &p().SortFieldCount) return "count";
        return "?";
    }
    // Common end of the wired hooks: log the call, set the status, then leave a choice pending.
    // With leave["RunPastsweep"] = 2 the dispatcher finds 2 in the status it passed. The count
    // check keeps a hook without an entry from inserting one and writing 0 into the status.
    void Called(const std::string& name, const std::string& args, int16_t* status = nullptr) {
        log.push_back(name + " " + args);
        if (status && leave.count(name)) *status = leave[name];
        // Item 7.1 sets QuitRequested and calls no hook, so taking it leaves a mark without adding
        // to the log.
        tk().menu.PendingMenuChoice = {7, 1};
    }
    static std::string N(int v) { return std::to_string(v); }

    // The lambdas hold the address of this rig and write to its log, so they must not be called
    // once it is gone. A test can replace one afterwards, as FailedCommandRunsAgainAfterYes does.
    void Wire() {
        core::ProgramCommands& c = p().commands;
        c.EnterDiaryEvents = [&](const std::string& d, const std::string& cfg, bool ro,
                                 int16_t& s) {
            Called("EnterDiaryEvents", d + " " + cfg + " " + N(ro) + " " + Which(s), &s);
        };
        c.ChangeDiaryEvents = [&](int16_t& s, const std::string& d, bool ro) {
            Called("ChangeDiaryEvents", Which(s) + " " + d + " " + N(ro), &s);
        };
        c.RemoveDiaryEvents = [&](int16_t& s, const std::string& d, bool ro) {
            Called("RemoveDiaryEvents", Which(s) + " " + d + " " + N(ro), &s);
        };
        c.RunPastsweep = [&](const std::string& d, const std::string& h, int16_t& s) {
            Called("RunPastsweep", d + " " + h + " " + Which(s), &s);
        };
        c.CheckDiaryLayout = [&](const std::string& d, int16_t& s) {
            Called("CheckDiaryLayout", d + " " + Which(s), &s);
        };
        c.ShowTodayPage = [&](const std::string& d, int16_t& s) {
            Called("ShowTodayPage", d + " " + Which(s), &s);
        };
        c.ChooseDiaryItem = [&](const std::string& d, std::string& filter, int16_t& s) {
            Called("ChooseDiaryItem",
                   d + " " + (&filter == &p().ReportItemFilter ? "filter" : "?") + " " + Which(s),
                   &s);
        };
        // This hook has no parameters. What differs between items 2.2 and 2.3 is the options text
        // at the moment of the call, Z7S against ZS, so that is what gets logged.
        c.ScanDiaryForReport = [&] { Called("ScanDiaryForReport", p().files.OptionsText); };
        c.PrintDiaryReport = [&](const std::string& d, int16_t& s) {
            Called("PrintDiaryReport", d + " " + Which(s), &s);
        };
        c.RunCalendar = [&](const std::string& d) { Called("RunCalendar", d); };
        c.ShowMainHelp = [&] { Called("ShowMainHelp", ""); };
        c.ShowInformation = [&] { Called("ShowInformation", ""); };
        c.ShowMemoInfo = [&] { Called("ShowMemoInfo", ""); };
        c.CheckAddressFileLayout = [&](const std::string& a, int16_t& s) {
            Called("CheckAddressFileLayout", a + " " + Which(s), &s);
        };
        c.BrowseAddresses = [&](const std::string& a, const std::string& m, int16_t& s,
                                int16_t mode) {
            Called("BrowseAddresses", a + " " + m + " " + Which(s) + " " + N(mode), &s);
        };
        c.EnterAddresses = [&](const std::string& a) { Called("EnterAddresses", a); };
        c.RunMailMerge = [&](int16_t& mp, const std::string& a, int16_t& s) {
            Called("RunMailMerge", Which(mp) + " " + a + " " + Which(s), &s);
        };
        c.ExportAddresses = [&](const std::string& a, int16_t& sel, int16_t& s) {
            Called("ExportAddresses", a + " " + Which(sel) + " " + Which(s), &s);
        };
        // Writes through its references before logging, so that the SortAddressFile call after it
        // shows whether the dispatcher hands on what was chosen: order[0] = 1 and count = 3 come
        // back there as "order1 3".
        c.SelectFieldOrder = [&](core::FieldOrderList& order, const std::string& title,
                                 int16_t& count, int16_t& sel) {
            order[0] = 1;
            count = 3;
            Called("SelectFieldOrder",
                   std::string(&order == &p().SortFieldOrder ? "order" : "?") + " " + title + " " +
                       Which(count) + " " + Which(sel),
                   &sel);
        };
        // Count and selection arrive by value here, so their numbers are logged instead of their
        // names.
        c.SortAddressFile = [&](const std::string& a, const core::FieldOrderList& order,
                                int16_t count, int16_t sel, int16_t& s) {
            Called("SortAddressFile",
                   a + " order" + N(order[0]) + " " + N(count) + " " + N(sel) + " " + Which(s), &s);
        };
        // Builds a hook for the commands that take the diary, address and memo paths. The inner
        // lambda copies name, since the parameter no longer exists when the hook runs; the string
        // literal it points to does.
        auto three = [&](const char* name) {
            return [this, name](const std::string& d, const std::string& a, const std::string& m) {
                Called(name, d + " " + a + " " + m);
            };
        };
        c.TransferDataFiles = three("TransferDataFiles");
        c.BackUpDataFiles = three("BackUpDataFiles");
        c.RestoreDataFiles = three("RestoreDataFiles");
        c.ShowUtilitiesHelp = [&] { Called("ShowUtilitiesHelp", ""); };
        // The bool argument is ignored. The flag is read while the command runs, which shows
        // whether the dispatcher has cleared it by then.
        c.SetSystemTimeAndDate = [&](bool&) {
            Called("SetSystemTimeAndDate", "clock suppressed " + N(p().shared.ClockSuppressed));
        };
        c.RunCalculator = [&](int16_t row, int16_t col, int16_t attr) {
            Called("RunCalculator", N(row) + " " + N(col) + " " + N(attr));
        };
    }

    // Runs the dispatcher once, directly. No main loop follows, so a Quit left pending by a hook
    // takes effect only if the dispatcher goes on to it itself.
    void Choose(int menu, int item) {
        tk().menu.PendingMenuChoice = {int16_t(menu), int16_t(item)};
        core::DispatchMenuChoice(p());
    }
    bool WentOnAtOnce() const { return program->QuitRequested; }
};

TEST(Dispatcher, EveryItemReachesItsCommandWithItsArguments) {
    struct Row {
        int menu, item;
        std::vector<std::string> calls;
        // Checked only when true. False says nothing about the flag, because a hook's pending Quit
        // may have been taken: item 1.2 with status 0 ends with QuitRequested set.
        bool quits = false;
    };
    // In this table the layout check comes first for every item of menus 2 and 5, even for 2.5,
    // where no other hook follows.
    const std::string diaryCheck = "CheckDiaryLayout DIARY cs";
    const std::string addressCheck = "CheckAddressFileLayout ADDRESS cs";
    const std::string selection = "SelectFieldOrder order Sort count sel";
    const Row rows[] = {
        {1, 1, {"EnterDiaryEvents DIARY \\NORVAN.CFG 0 cs"}},
        {1, 2, {"ChangeDiaryEvents cs DIARY 0"}},
        {1, 3, {"RemoveDiaryEvents cs DIARY 0"}},
        {1, 4, {"RunPastsweep DIARY HISTORY ts"}},
        {1, 5, {}},
        {1, 6, {}, true},
        {2, 1, {diaryCheck, "ShowTodayPage DIARY cs"}},
        {2, 2, {diaryCheck, "ChooseDiaryItem DIARY filter ts", "ScanDiaryForReport Z7S"}},
        {2, 3, {diaryCheck, "ChooseDiaryItem DIARY filter ts", "ScanDiaryForReport ZS"}},
        {2, 4, {diaryCheck, "PrintDiaryReport DIARY ts"}},
        {2, 5, {diaryCheck}},
        {2, 6, {diaryCheck, "RunCalendar DIARY"}},
        {3, 1, {"ShowMainHelp "}},
        {3, 2, {"ShowInformation "}},
        {3, 3, {"ShowMemoInfo "}},
        {5, 1, {addressCheck, "BrowseAddresses ADDRESS MEMO cs 1"}},
        {5, 3, {addressCheck, "EnterAddresses ADDRESS"}},
        {5, 4, {addressCheck, "BrowseAddresses ADDRESS MEMO cs 4"}},
        {5, 5, {addressCheck, "BrowseAddresses ADDRESS MEMO cs 5"}},
        {5, 7, {addressCheck, "RunMailMerge mp ADDRESS cs"}},
        {5, 8, {addressCheck, "ExportAddresses ADDRESS sel cs"}},
        {5, 9, {addressCheck, selection, "SortAddressFile ADDRESS order1 3 0 cs"}},
        {6, 1, {"TransferDataFiles DIARY ADDRESS MEMO"}},
        {6, 2, {"BackUpDataFiles DIARY ADDRESS MEMO"}},
        {6, 3, {"RestoreDataFiles DIARY ADDRESS MEMO"}},
        {6, 4, {"ShowUtilitiesHelp "}},
        {6, 6, {"SetSystemTimeAndDate clock suppressed 0"}},
        {6, 7, {"RunCalculator 1 73 48"}},
        {7, 1, {}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.menu) + "." + std::to_string(r.item));
        // A new rig per row, since QuitRequested and the log would otherwise carry over into the
        // next one.
        DispatchRig rig;
        rig.p().shared.ClockSuppressed = true;
        rig.Choose(r.menu, r.item);
        EXPECT_EQ(rig.log, r.calls);
        if (r.quits) {
            EXPECT_TRUE(rig.p().QuitRequested);
        }
    }
}

// Each case lets one hook leave a status. The same status can lead to different results per item:
// 2 after ChangeDiaryEvents brings the "empty" notice, 2 after PrintDiaryReport brings none.
TEST(Dispatcher, StatusesBecomeNoticesAndDecideWhatComesNext) {
    struct Case {
        int menu, item;
        std::string hook;  // the command that leaves the status
        int16_t status;
        std::string notice;        // a line of the notice, empty for none
        bool again;                // the next pending choice is taken at once
        std::string skipped = "";  // a command that must not run
        // Goes into CommandStatus before the choice. RunPastsweep reports through DiaryToolStatus,
        // so its 4 has to win over a 5 here, which would call for the address file's notice.
        int16_t commandStatusBefore = 0;  // left by an earlier command
    };
    const std::string notFound = "Norvane data-file not found..";
    const std::string empty = "The Norvane data-file is empty";
    const std::string mendlo = "First run MENDLO.EXE to make the data-file";
    const std::string refiler = "First run REFILER.EXE to make the data-file";
    // Status 1 returns to the main loop without a notice for item 1.1, but brings the not-found
    // notice for 1.2. Status 99 from ChooseDiaryItem skips the scan silently.
    const Case cases[] = {
        {1, 1, "EnterDiaryEvents", 0, "", false},
        {1, 1, "EnterDiaryEvents", 4, mendlo, true},
        {1, 1, "EnterDiaryEvents", 1, "", false},
        {1, 2, "ChangeDiaryEvents", 0, "", true},
        {1, 2, "ChangeDiaryEvents", 1, notFound, true},
        {1, 2, "ChangeDiaryEvents", 2, empty, true},
        {1, 3, "RemoveDiaryEvents", 4, mendlo, true},
        {1, 4, "RunPastsweep", 0, "", false},
        {1, 4, "RunPastsweep", 2, empty, true},
        // The diary's notice, whatever an address command left before.
        {1, 4, "RunPastsweep", 4, mendlo, true, "", 5},
        {2, 1, "CheckDiaryLayout", 4, mendlo, true, "ShowTodayPage"},
        {2, 1, "ShowTodayPage", 1, notFound, true},
        {2, 2, "ChooseDiaryItem", 99, "", true, "ScanDiaryForReport"},
        {2, 2, "ChooseDiaryItem", 2, empty, true, "ScanDiaryForReport"},
        {2, 3, "ChooseDiaryItem", 0, "", true},
        {2, 4, "PrintDiaryReport", 2, "", false},
        {5, 1, "CheckAddressFileLayout", 5, refiler, true, "BrowseAddresses"},
        {5, 4, "BrowseAddresses", 2, empty, true},
        {5, 3, "CheckAddressFileLayout", 2, "", false},
        {5, 7, "RunMailMerge", 2, empty, true},
        {5, 8, "ExportAddresses", 2, empty, true},
        {5, 9, "SortAddressFile", 2, empty, true},
        {5, 9, "SelectFieldOrder", -1, "", false, "SortAddressFile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hook + " " + std::to_string(c.status));
        DispatchRig rig;
        rig.leave[c.hook] = c.status;
        rig.p().CommandStatus = c.commandStatusBefore;
        Shot box;
        // Keeps the screen of the first wait and ignores later ones. A box that is still empty
        // after the choice means that nothing waited, hence no notice was shown.
        rig.backend->onEveryWait = [&] {
            if (box.empty()) box = Shot::Of(rig.screen());
        };
        rig.backend->keys("Enter");
        rig.Choose(c.menu, c.item);
        EXPECT_EQ(rig.WentOnAtOnce(), c.again);
        if (c.notice.empty()) {
            EXPECT_TRUE(box.empty()) << box.chars;
        } else {
            EXPECT_TRUE(box.Shows(c.notice)) << box.chars;
            EXPECT_TRUE(box.Shows("< OK >"));
            const auto& tones = rig.machine->toneLog();
            ASSERT_GE(tones.size(), 2u);
            EXPECT_EQ(tones[0].frequency, 100);
            EXPECT_EQ(tones[1].frequency, 50);
        }
        // An empty name must not get to the loop: rfind("", 0) yields 0 for every line, so the
        // check would fail on each one.
        if (!c.skipped.empty())
            for (const std::string& line : rig.log) {
                // With position 0, rfind can match only at the start of the line, so a result of 0
                // means that the skipped command did run.
                EXPECT_NE(line.rfind(c.skipped, 0), 0u) << line;
            }
        // 99 is not kept: the dispatcher sets DiaryToolStatus back to 0, so a later command does
        // not find it.
        if (c.status == 99) {
            EXPECT_EQ(rig.p().DiaryToolStatus, 0);
        }
    }
}

TEST(Dispatcher, NoticesShowTheirWholeText) {
    struct Case {
        int16_t status;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {1, {"Norvane data-file not found.."}},
        {2, {"The Norvane data-file is empty", "Nothing to do!"}},
        {4,
         {"The data-file still has on old record-layout", "and cannot be updated.",
          "First run MENDLO.EXE to make the data-file", "fit for use with Norvane 4.1"}},
    };
    for (const Case& c : cases) {
        DispatchRig rig;
        rig.leave["ChangeDiaryEvents"] = c.status;
        Shot box;
        rig.backend->onEveryWait = [&] {
            if (box.empty()) box = Shot::Of(rig.screen());
        };
        rig.backend->keys("Enter");
        rig.Choose(1, 2);
        size_t row = 0;
        for (const std::string& line : c.lines) {
            // The screen text is one string of 80 characters per row, so position / 80 is the row
            // counted from 0: a hit at 828 lies in row 10.
            size_t at = box.chars.find(line);
            ASSERT_NE(at, std::string::npos) << line;
            EXPECT_GT(at / 80, row) << line;  // in order, one line each
            row = at / 80;
        }
        // Attr counts rows from 1, hence the + 1: row 10 of the string is row 11 here. 0x4F is
        // white on red.
        EXPECT_EQ(box.Attr(static_cast<int>(box.chars.find(c.lines[0]) / 80) + 1, 30), 0x4F);
    }
}

TEST(Dispatcher, PastsweepOnAReadOnlyDiaryIsRefused) {
    DispatchRig rig;
    rig.p().files.DiaryReadOnly = true;
    // A leftover 1 must not be taken for the result of this command and bring up a second notice.
    rig.p().DiaryToolStatus = 1;  // left by an earlier command
    Shot box;
    rig.backend->onEveryWait = [&] {
        if (box.empty()) box = Shot::Of(rig.screen());
    };
    rig.backend->keys("Enter");
    rig.Choose(1, 4);
    EXPECT_TRUE(rig.log.empty());
    EXPECT_TRUE(box.Shows(" The Norvane data-file is Read-only!"));
    EXPECT_TRUE(box.Shows(" No updates are allowed!"));
    // The read-only box is the only one: one pair of error tones.
    EXPECT_EQ(rig.machine->toneLog().size(), 2u);
    // Item 1.2 is not refused on the same diary; the command runs and gets the read-only flag as
    // 1.
    rig.Choose(1, 2);
    EXPECT_EQ(rig.log, std::vector<std::string>{"ChangeDiaryEvents cs DIARY 1"});
}

TEST(Dispatcher, FailedCommandRunsAgainAfterYes) {
    DispatchRig rig;
    int calls = 0;
    // Replaces the wired hook, so neither Called nor its pending Quit is involved. The path is
    // logged before the throw, which makes both attempts visible.
    rig.p().commands.ChangeDiaryEvents = [&](int16_t&, const std::string& d, bool) {
        rig.log.push_back(d);
        if (++calls == 1) throw platform::RuntimeFailure(platform::FAIL_PERMISSION_DENIED);
    };
    Shot box;
    rig.backend->onEveryWait = [&] {
        if (box.empty()) box = Shot::Of(rig.screen());
    };
    rig.backend->keys("Enter");
    rig.Choose(1, 2);
    EXPECT_TRUE(box.Shows("Permission denied, file locked"));
    EXPECT_EQ(rig.log, (std::vector<std::string>{"DIARY", "DIARY"}));
}

TEST(Dispatcher, DiaryNotFoundBeforeAnyChoiceEndsTheProgram) {
    DispatchRig rig;
    try {
        core::ShowDiaryNotFound(rig.tk(), 0, "C:\\DATA\\NORVAN.FIL");
        FAIL() << "the program went on";
    } catch (const core::ProgramExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    ASSERT_FALSE(rig.machine->consoleLog().empty());
    EXPECT_EQ(rig.machine->consoleLog().back(),
              " Norvane data-file, C:\\DATA\\NORVAN.FIL, not found..");
}

TEST(MainLoop, QuitEndAndTheirKeysEndTheLoop) {
    for (const char* keys :
         {"F10", "Ctrl-Q", "Alt q Enter", "Alt q e", "Alt d n", "Alt d Up Enter"}) {
        SCOPED_TRACE(keys);
        ProgramRig rig(CoreAlone());
        int code = -1;
        // The assignment sits inside the macro, so an exception is reported as a failure, code
        // stays -1 and the loop goes on to the next keys.
        EXPECT_NO_THROW(code = rig.Run(std::string("Enter ") + keys));
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(rig.p().QuitRequested);
    }
}

TEST(MainLoop, ShortCutKeyRunsItsCommandFromTheDesktop) {
    ProgramRig rig(CoreAlone());
    std::vector<std::string> calls;
    rig.p().commands.ChangeDiaryEvents = [&](int16_t&, const std::string& d, bool) {
        calls.push_back("change " + d);
    };
    rig.p().commands.RunCalendar = [&](const std::string& d) { calls.push_back("calendar " + d); };
    // F3 and F5 run their commands, x calls neither hook, and F10 ends the loop.
    ASSERT_EQ(rig.Run("Enter F3 F5 x F10"), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"change NORVAN.FIL", "calendar NORVAN.FIL"}));
}

}  // namespace
