// The run-time error handler: the texts of the failure codes, a retry that
// continues as if the step had worked, and the way out on "No" and Esc.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_handler.h"
#include "core/program_exit.h"
#include "platform/dos_test_seam.h"
#include "platform/file.h"
#include "platform/runtime_failure.h"
#include "tests/core/core_rig.h"
#include "tests/support/table_cases.h"

namespace {

using coretest::Rig;
using testsupport::TestCase;

// The number is printed with a leading blank unless it is negative: 62 gives "Code  62" with two
// blanks, -3 gives "Code -3" with one. Codes that lie between known ones, such as 63 and 74, also
// get this fallback text.
TEST(ErrorHandler, TextsOfTheCodes) {
    // A failure code and the text the box gives it.
    const TestCase<int, std::string> cases[] = {
        {7, "Out Of Memory"},
        {14, "Out of String Space"},
        {24, "Device Timeout"},
        {25, "Device Fault"},
        {27, "Out of Paper"},
        {51, "Internal Error"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O Error"},
        {58, "File already exists"},
        {61, "Disk Full"},
        {64, "Bad File name"},
        {67, "Too Many Files"},
        {68, "Device unavailable"},
        {70, "Permission denied, file locked"},
        {71, "Disk not ready"},
        {72, "Disk media Error"},
        {75, "Path/File acces error"},
        {76, "Path not found"},
        {62, "Unexpected error : Code  62"},
        {5, "Unexpected error : Code  5"},
        {63, "Unexpected error : Code  63"},
        {74, "Unexpected error : Code  74"},
        {0, "Unexpected error : Code  0"},
        {-3, "Unexpected error : Code -3"},
        {32767, "Unexpected error : Code  32767"},
    };
    testsupport::ExpectEach(cases, core::RuntimeErrorText);
}

// A step that opens two windows and then the diary file, which another user
// holds locked: the box names the lock; the other user lets go, Yes runs the
// step again and it goes through as if nothing had happened.
TEST(ErrorHandler, RetryAfterTheCauseWentAwayContinues) {
    Rig r;
    testsupport::WriteFileBytes(r.dir.file("NORVAN.FIL"), "diary text");
    platform::Dos& dos = r.machine->dos();
    // Without the lock the first attempt would go through and no box would show, so a failed setup
    // stops the test here.
    ASSERT_EQ(platform::DosTestSeam(dos).holdLockAsOtherUser("NORVAN.FIL"), 0);

    std::string box;
    int depthWithBox = -1;
    // Runs while the box is on the screen. The lock has to go before Enter is sent, because Yes
    // starts the second attempt, which opens the file again.
    r.backend->When("Try again ?", [&] {
        box = r.Dump();
        depthWithBox = r.tk().window.WindowDepth;
        EXPECT_EQ(r.Text(9, 25, 22), "DOS interrupts Norvane");
        EXPECT_EQ(r.Attr(9, 25), 0x4F);  // white on red
        platform::DosTestSeam(dos).releaseOtherUserLocks();
        r.backend->keys("Enter");  // "Yes" has the focus
    });

    int attempts = 0;
    std::string read;
    // Both windows are already open when File::Open fails, so the handler has something to close.
    // The depth of 1 seen with the box is the box alone; with the step's windows left open it
    // would be 3.
    core::RunStepWithRetry(r.tk(), [&] {
        ++attempts;
        r.Open(1, 4, 5, 20, 70);
        r.Open(2, 6, 10, 12, 40);
        platform::File f = platform::File::Open(dos, "NORVAN.FIL", platform::Access::Read,
                                                platform::Share::Compat);
        read = f.readAll();
    });

    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(read, "diary text");
    EXPECT_EQ(depthWithBox, 1) << "the step's windows are closed before the box shows";
    for (const char* line : {"DOS interrupts Norvane", "with an error-message :",
                             "Permission denied, file locked", "Try again ?", "< Yes >", "< No >"})
        EXPECT_NE(box.find(line), std::string::npos) << line;
    // The comparison takes the whole log, so it also proves that there was just one pair of tones.
    const std::vector<platform::ToneRecord> tones = {{platform::ToneRecord::Kind::Tone, 100, 2.5},
                                                     {platform::ToneRecord::Kind::Tone, 50, 2.5}};
    EXPECT_EQ(r.machine->toneLog(), tones);
    EXPECT_TRUE(r.machine->consoleLog().empty());
    EXPECT_EQ(r.tk().window.WindowDepth, 2) << "the second attempt's windows stay open";
}

TEST(ErrorHandler, NoAndEscEndTheProgram) {
    struct Case {
        const char* name;
        const char* keys;
        // Number of runs of the step: each Yes adds one to the first, so two times Yes and then No
        // make 3.
        int attempts;
    };
    const Case cases[] = {
        {"No", "Tab Enter", 1},
        {"Esc", "Esc", 1},
        {"the failure repeats: Yes, Yes, then No", "Enter Enter Right Enter", 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Rig r;
        // The pointer and a window with text are put on the screen first, so that the checks at
        // the end show the handler's clearing up and not an untouched start.
        r.tk().mouse.ShowMousePointer();
        r.Open(1, 4, 5, 20, 70);
        r.tk().window.WriteInWindow(toolkit::TextMode::PlainLine, "a dialog");
        r.backend->keys(k.keys);
        int attempts = 0;
        int exitCode = -1;
        try {
            core::RunStepWithRetry(r.tk(), [&] {
                ++attempts;
                // Fails on every attempt, so the step can never end the retries by succeeding; No
                // or Esc has to do it.
                throw platform::RuntimeFailure(platform::FAIL_DISK_NOT_READY);
            });
            ADD_FAILURE() << "the handler returned";
        } catch (const core::ProgramExit& e) {
            exitCode = e.code;
        }
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(attempts, k.attempts);
        EXPECT_EQ(r.machine->consoleLog(),
                  std::vector<std::string>{"Program aborted on user's request"});
        // The step's window and the box must both be gone: each row has to hold 80 blanks with
        // attribute 7.
        for (int row = 1; row <= platform::Screen::kRows; ++row) {
            ASSERT_EQ(platform::ScreenRow(r.screen(), row), std::string(80, ' ')) << row;
            ASSERT_EQ(platform::ScreenAttrRow(r.screen(), row), std::string(80, '\x07')) << row;
        }
        // The check is for below 0 rather than for one value, so hiding the pointer more than once
        // passes too.
        EXPECT_LT(r.machine->mouseDriver().pointerCounter(), 0) << "pointer hidden";
        EXPECT_EQ(r.tk().window.WindowDepth, 0);
    }
}

}  // namespace
