// Two users on one data directory: while one sorts the diary again and
// again, another process appends events to it as a second NORVAN does
// (deny-write open, append, close). No event of the second user may be
// lost: each either lands in the diary or meets the lock error.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>

#include "diary/diary_rewrite.h"
#include "platform/file.h"
#include "tests/diary/diary_rig.h"

namespace {

using diarytest::Rec;
using diarytest::Rig;

std::string SecondUsersEvent(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "Second user %04d", n);
    return Rec(2026, 12, 27, "00:00", name, "Diary", "E");
}

// The second user, in a child process: appends until told to stop, then
// reports on the pipe how many events went in.
[[noreturn]] void AppendUntilStopped(const std::string& dir, int stop, int report) {
    platform::Dos dos(dir, {});
    int appended = 0;
    char c = 0;
    while (::read(stop, &c, 1) != 1) {
        try {
            platform::File f = platform::File::Append(dos, "NORVAN.FIL", platform::Share::DenyWrite);
            f.write(SecondUsersEvent(appended));
            f.close();
            ++appended;
        } catch (const platform::RuntimeFailure& e) {
            if (e.code() != 70) _exit(1);  // the first user holds it: try again
        }
    }
    const bool sent = ::write(report, &appended, sizeof appended) == sizeof appended;
    _exit(sent ? 0 : 1);
}

TEST(TwoUsersTest, EventsAppendedDuringSortsAreNeverLost) {
    Rig rig;
    std::string diary;
    for (int i = 0; i < 1700; ++i) diary += Rec(1950 + i % 70, 1 + i % 12, 1 + i % 28, "00:00", "First", "Diary", "J");
    rig.write("NORVAN.FIL", diary);

    int stop[2], report[2];
    ASSERT_EQ(::pipe(stop), 0);
    ASSERT_EQ(::pipe(report), 0);
    ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) AppendUntilStopped(rig.dir.path(), stop[0], report[1]);

    int sorts = 0, lockErrors = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < end) {
        try {
            diary::SortDiaryFile(*rig.services, "NORVAN.FIL");
            ++sorts;
        } catch (const platform::RuntimeFailure& e) {
            ASSERT_EQ(e.code(), 70);  // what the error box would show
            ++lockErrors;
        }
    }
    ASSERT_EQ(::write(stop[1], "x", 1), 1);
    int appended = -1;
    ASSERT_EQ(::read(report[0], &appended, sizeof appended), static_cast<ssize_t>(sizeof appended));
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {stop[0], stop[1], report[0], report[1]}) ::close(fd);

    const std::string after = rig.read("NORVAN.FIL");
    RecordProperty("sorts", sorts);
    RecordProperty("lock_errors", lockErrors);
    EXPECT_GT(sorts, 0);
    EXPECT_GT(appended, 0);
    ASSERT_EQ(after.size(), diary.size() + static_cast<size_t>(appended) * diary::DIARY_RECORD_LENGTH)
        << sorts << " sorts, " << lockErrors << " lock errors, " << appended << " events appended";
    std::set<std::string> seen;
    for (size_t at = 0; at + diary::DIARY_RECORD_LENGTH <= after.size(); at += diary::DIARY_RECORD_LENGTH)
        seen.insert(after.substr(at, diary::DIARY_RECORD_LENGTH));
    for (int n = 0; n < appended; ++n) EXPECT_EQ(seen.count(SecondUsersEvent(n)), 1u) << "event " << n;
}

}  // namespace
