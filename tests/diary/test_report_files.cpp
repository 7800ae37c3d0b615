// The boot run's report and hand-off files where something else stands
// under their names: a symbolic link to another file or to nothing is
// replaced, never written through.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "diary/alarm_handoff.h"
#include "diary/report_scan.h"
#include "tests/diary/diary_rig.h"

namespace {

using namespace diary;
using diarytest::Rig;

// Plants a symbolic link under the name a writer is about to use, runs that writer, then looks at
// both ends of the link. The name must have become a regular file holding just the writer's bytes,
// and the link's target must be unchanged, or still absent where the link led to nothing. Three
// writers run against both kinds of link, with a fresh rig and target directory for each pass.
TEST(ReportFilesTest, AreNeverWrittenThroughALinkUnderTheirName) {
    struct Writer {
        const char* name;
        const char* file;
        std::function<void(Rig&)> write;
        std::string expected;
    };
    const std::vector<Writer> writers = {
        {"the work file's lines", "NORVAN.FRQ",
         [](Rig& r) { WriteReportWorkFile(r.dos(), "NORVAN.FRQ", {{ReportLine::Make('a', "x")}}); },
         ReportLine::Make('a', "x").Text},
        {"the once-a-day marker", "NORVAN.FRQ",
         [](Rig& r) { WriteOnceADayMarker(r.dos(), "NORVAN.FRQ", {2026, 12, 27, 0}); },
         "12-27-2026\r\n"},
        {"today's alarms", "~~~1.ALM",
         [](Rig& r) {
             TodayAlarmTable table;
             table.Count = 1;
             table.Slots[0] = AlarmEntry{"11:00", "Dentist"};
             WriteTodayAlarms(r.dos(), "C:\\~~~1.ALM", table);
         },
         "11:00" + diarytest::Pad("Dentist", 30)},
    };
    for (const Writer& w : writers) {
        for (bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (dangling ? ", link to nothing" : ", link to a file"));
            Rig rig;
            testsupport::TempDir elsewhere;
            const std::string victim = elsewhere.file("victim");
            // Left out for the dangling link, so a writer that followed it would create the
            // target, which the last check would notice.
            if (!dangling) testsupport::WriteFileBytes(victim, "precious");
            ASSERT_EQ(::symlink(victim.c_str(), rig.host(w.file).c_str()), 0);
            w.write(rig);
            struct stat st;
            // lstat looks at the name itself. stat would follow a surviving link to the victim and
            // report a regular file, hiding the failure.
            ASSERT_EQ(::lstat(rig.host(w.file).c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(rig.read(w.file), w.expected);
            if (dangling)
                EXPECT_FALSE(testsupport::FileExists(victim));
            else
                EXPECT_EQ(testsupport::ReadFileBytes(victim), "precious");
        }
    }
}

}  // namespace
