// The machine model as the program sees it: key reads, the shift state, the
// clock and its offset, the mouse driver, the speaker log and the printer.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <tuple>

#include "platform/headless.h"
#include "platform/machine.h"
#include "tests/support/table_cases.h"
#include "tests/support/test_support.h"

using namespace platform;

namespace {

struct Rig {
    testsupport::TempDir dir;
    HeadlessRig rig = MakeHeadlessMachine(dir.path());
    Machine& m() { return *rig.machine; }
    HeadlessBackend& b() { return *rig.backend; }
};

}  // namespace

TEST(MachineKeyboard, AltComboIsSeenAsAltDownKeyAltUpOneChangePerRead) {
    Rig r;
    r.b().keys("Alt+D");
    // First read: Alt goes down, no key yet.
    EXPECT_FALSE(r.m().readKeyNoWait());
    EXPECT_TRUE(r.m().shiftFlags() & shiftbit::Alt);
    auto k = r.m().readKeyNoWait();
    ASSERT_TRUE(k);
    EXPECT_EQ(k->ch, 0);
    EXPECT_EQ(k->scan, 0x20);
    EXPECT_TRUE(r.m().shiftFlags() & shiftbit::Alt);
    EXPECT_FALSE(r.m().readKeyNoWait());
    EXPECT_FALSE(r.m().shiftFlags() & shiftbit::Alt);
}

TEST(MachineKeyboard, ReadingInsTogglesTheInsertBit) {
    Rig r;
    r.b().keys("Ins Ins");
    EXPECT_EQ(r.m().readKey().scan, scan::Ins);
    EXPECT_TRUE(r.m().shiftFlags() & shiftbit::Insert);
    EXPECT_EQ(r.m().readKey().scan, scan::Ins);
    EXPECT_FALSE(r.m().shiftFlags() & shiftbit::Insert);
}

TEST(MachineKeyboard, KeyNamesBecomeDosKeys) {
    // A key name: the character and the scan code read.
    const testsupport::TestCase<std::string, std::tuple<uint8_t, uint8_t>> cases[] = {
        {"F2", {0, 0x3C}},       {"Ctrl-F1", {0, 0x5E}}, {"Shift-Tab", {0, 0x0F}},
        {"Ctrl-End", {0, 0x75}}, {"Enter", {13, 0}},     {"Esc", {27, 0}},
        {"Ctrl-Q", {17, 0}},     {"x", {'x', 0}},        {"PgDn", {0, 0x51}},
    };
    testsupport::ExpectEach(cases, [](const std::string& name) {
        Rig r;
        r.b().keys(name);
        const DosKey k = r.m().readKey();
        return std::tuple{k.ch, k.scan};
    });
}

TEST(MachineKeyboard, AnEmptyScriptRunsOutInsteadOfHanging) {
    Rig r;
    r.b().setPollBudget(50);
    EXPECT_THROW(r.m().readKey(), ScriptExhausted);
}

TEST(MachineClock, DateChangesOnlyTheOffsetAndKeepsTheTime) {
    Rig r;
    auto before = r.m().clock().getTime();
    ASSERT_TRUE(r.m().clock().setDate(2027, 2, 28));
    auto d = r.m().clock().getDate();
    EXPECT_EQ(d.year, 2027);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 28);
    EXPECT_EQ(d.weekday, 0);  // a Sunday
    EXPECT_EQ(r.m().clock().getTime().hour, before.hour);
    EXPECT_NE(r.m().clock().offsetSeconds(), 0);
}

TEST(MachineClock, DosDateRules) {
    // A date and whether DOS holds it.
    const testsupport::TestCase<std::tuple<int, int, int>, bool> cases[] = {
        {{1980, 1, 1}, true},   {{1979, 12, 31}, false}, {{2099, 12, 31}, true},
        {{2100, 1, 1}, false},  {{2024, 2, 29}, true},   {{2023, 2, 29}, false},
        {{2000, 2, 29}, true},  {{2026, 4, 31}, false},  {{2026, 13, 1}, false},
        {{2026, 0, 10}, false}, {{2026, 1, 0}, false},
    };
    testsupport::ForEachCase(cases, [](const auto& date, bool ok) {
        const auto& [y, m, d] = date;
        EXPECT_EQ(Clock::isValidDosDate(y, m, d), ok);
        Rig r;
        EXPECT_EQ(r.m().clock().setDate(y, m, d), ok);
    });
    EXPECT_FALSE(Clock::isValidDosTime(24, 0, 0, 0));
    EXPECT_TRUE(Clock::isValidDosTime(23, 59, 59, 99));
}

TEST(MachineClock, OffsetFromTheEnvironment) {
    testsupport::TempDir dir;
    auto a = MakeHeadlessMachine(dir.path());
    auto b = MakeHeadlessMachine(dir.path(), {{"NORVAN_CLOCK_OFFSET", "86400"}});
    EXPECT_EQ(b.machine->clock().getDate().day, a.machine->clock().getDate().day + 1);
}

// An offset that is no number, overflows, or leaves the years DOS holds
// is ignored with a line saying so; the clock stays on host time.
TEST(MachineClock, AnOffsetOutsideWhatDosHoldsIsIgnored) {
    // An offset and the day it gives: of December 2026 on the fake host's
    // 27th; 0 for ignored.
    const testsupport::TestCase<std::string, int> cases[] = {
        {"86400", 28},
        {"-864000", 17},
        {"9223372036854775807", 0},
        {"-9223372036854775808", 0},
        {"99999999999999999999", 0},
        {"4000000000", 0},   // 2153
        {"-2000000000", 0},  // 1963
        {"12abc", 0},
        {"abc", 0},
    };
    testsupport::ForEachCase(cases, [](const std::string& offset, int day) {
        testsupport::TempDir dir;
        auto rig = MakeHeadlessMachine(dir.path(), {{"NORVAN_CLOCK_OFFSET", offset}});
        const DosDate d = rig.machine->clock().getDate();
        EXPECT_EQ(d.year, 2026);
        EXPECT_EQ(d.day, day ? day : 27);
        const auto& console = rig.machine->consoleLog();
        if (day) {
            EXPECT_TRUE(console.empty());
        } else {
            ASSERT_EQ(console.size(), 1u);
            EXPECT_EQ(console[0].rfind("NORVAN_CLOCK_OFFSET ignored: ", 0), 0u) << console[0];
            EXPECT_EQ(rig.machine->clock().offsetSeconds(), 0);
        }
    });
}

TEST(MachineClock, TicksRunAtEighteenPointTwoASecond) {
    Rig r;
    uint32_t t0 = r.m().clock().ticks();
    r.b().advanceMicros(10'000'000);
    uint32_t t1 = r.m().clock().ticks();
    EXPECT_NEAR(double(t1 - t0), 182.0, 1.0);
}

TEST(MachineMouse, ChangesAreAppliedOneARead) {
    Rig r;
    r.b().click(5, 10);
    r.b().click(6, 11);
    // Two quick clicks: every press and release is seen, by two reads each
    // (two readers in one pass of a loop both see it).
    int expect[] = {1, 1, 0, 0, 1, 1, 0, 0};
    for (int want : expect) {
        MouseRegs q{3, 0, 0, 0};
        r.m().mouseCall(q);
        EXPECT_EQ(q.bx, want);
    }
    MouseRegs q{3, 0, 0, 0};
    r.m().mouseCall(q);
    EXPECT_EQ(q.cx, 80);
    EXPECT_EQ(q.dx, 40);
}

TEST(MachineMouse, LimitsClampThePointer) {
    Rig r;
    MouseRegs l{7, 0, 152, 312};
    r.m().mouseCall(l);
    l = {8, 0, 32, 72};
    r.m().mouseCall(l);
    r.b().mouse(25, 80, false);
    MouseRegs q{3, 0, 0, 0};
    r.m().mouseCall(q);
    q = {3, 0, 0, 0};
    r.m().mouseCall(q);
    EXPECT_EQ(q.cx, 312);
    EXPECT_EQ(q.dx, 72);
}

TEST(MachinePrinter, FileTargetCollectsTheJob) {
    testsupport::TempDir dir;
    std::string out = dir.file("lpt1.txt");
    auto rig = MakeHeadlessMachine(dir.path(), {{"NORVAN_PRINTER", out}});
    EXPECT_EQ(rig.machine->printerStatus(1), 0x90);
    EXPECT_TRUE(rig.machine->printerWrite("PAGE\r\n"));
    EXPECT_TRUE(rig.machine->printerEndJob());
    EXPECT_EQ(testsupport::ReadFileBytes(out), "PAGE\r\n");
}

TEST(MachinePrinter, UnsetOrUnopenableIsNotReady) {
    testsupport::TempDir dir;
    auto unset = MakeHeadlessMachine(dir.path());
    EXPECT_EQ(unset.machine->printerStatus(1), 0x01);
    EXPECT_FALSE(unset.machine->printerWrite("x"));
    auto bad = MakeHeadlessMachine(dir.path(), {{"NORVAN_PRINTER", dir.file("no/such/dir/p")}});
    EXPECT_EQ(bad.machine->printerStatus(1), 0x08);
    auto cmd = MakeHeadlessMachine(dir.path(), {{"NORVAN_PRINTER", "|no-such-command-here"}});
    EXPECT_EQ(cmd.machine->printerStatus(1), 0x08);
}

TEST(MachinePrinter, CommandTargetGetsTheJobWithoutAShell) {
    testsupport::TempDir dir;
    std::string out = dir.file("piped.txt");
    // The argument reaches tee as it stands: no shell expands or splits it.
    auto rig = MakeHeadlessMachine(dir.path(), {{"NORVAN_PRINTER", "|tee " + out}, {"PATH", "/usr/bin:/bin"}});
    ASSERT_EQ(rig.machine->printerStatus(1), 0x90);
    rig.machine->printerWrite("ONE;TWO $HOME\r\n");
    EXPECT_TRUE(rig.machine->printerEndJob());
    EXPECT_EQ(testsupport::ReadFileBytes(out), "ONE;TWO $HOME\r\n");
}

// A printer that takes nothing fails the job in its time limit: a FIFO nobody
// reads is not ready, and a command that neither reads its input nor ends is
// stopped. Neither may hang the program.
TEST(MachinePrinter, APrinterThatTakesNothingFailsWithoutHanging) {
    testsupport::TempDir dir;
    const std::string fifo = dir.file("lpt1");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    auto unread = MakeHeadlessMachine(dir.path(), {{"NORVAN_PRINTER", fifo}});
    EXPECT_EQ(unread.machine->printerStatus(1), 0x08);
    EXPECT_FALSE(unread.machine->printerWrite("PAGE\r\n"));

    auto stuck = MakeHeadlessMachine(dir.path(), {{"NORVAN_PRINTER", "|sleep 30"}, {"PATH", "/usr/bin:/bin"}});
    stuck.machine->setPrinterTimeLimit(std::chrono::milliseconds(300));
    ASSERT_EQ(stuck.machine->printerStatus(1), 0x90);
    // More than a pipe holds, so the writing itself meets the limit.
    ASSERT_TRUE(stuck.machine->printerWrite(std::string(200000, 'x')));
    EXPECT_FALSE(stuck.machine->printerEndJob());
    // A short job goes into the pipe at once; the command still does not end.
    ASSERT_TRUE(stuck.machine->printerWrite("PAGE\r\n"));
    EXPECT_FALSE(stuck.machine->printerEndJob());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(MachineProcess, CommandTailIsTheArgumentsJoinedAndCut) {
    testsupport::TempDir dir;
    auto rig = MakeHeadlessMachine(dir.path(), {}, {"Z3", "-F/tmp/x"});
    EXPECT_EQ(rig.machine->commandTail(), "Z3 -F/tmp/x");
    auto longer = MakeHeadlessMachine(dir.path(), {}, {std::string(200, 'A')});
    EXPECT_EQ(longer.machine->commandTail().size(), 126u);
}

TEST(MachineScreen, ScrollAndWriteAtCursorStayOnTheScreen) {
    Screen s;
    s.setCell(1, 0, Cell{'A', 0x1E});
    s.scrollUp(0, 0, 24, 79, 1, 0x70);
    EXPECT_EQ(s.cell(0, 0).ch, 'A');
    EXPECT_EQ(s.cell(24, 0).attr, 0x70);
    s.setCursor(24, 78);
    s.writeAtCursor('x', 0x07, 10);  // only two cells are left
    EXPECT_EQ(s.cell(24, 79).ch, 'x');
    EXPECT_EQ(s.cursorCol(), 78);
    s.setCell(25, 0, Cell{'Z', 0});  // off the screen: nothing happens
    s.setCell(-1, 5, Cell{'Z', 0});
}
