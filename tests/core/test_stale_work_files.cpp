// Work files that a rewrite left behind when the program was killed are
// removed at the next start; the one another running program is writing,
// and anything else under such a name, stay.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include "tests/support/program_rig.h"

namespace {

using testsupport::CoreAlone;
using testsupport::ProgramRig;

TEST(StaleWorkFiles, GoAtStartUpUnlessALiveProgramHoldsThem) {
    ProgramRig rig(CoreAlone());
    const std::string stale = rig.dir.file("~NV1A2B3.$$$");
    const std::string live = rig.dir.file("~NVZZZZZ.$$$");
    const std::string link = rig.dir.file("~NVLINK0.$$$");
    const std::string victim = rig.dir.file("victim");
    const std::string other = rig.dir.file("~NV12.$$$");
    testsupport::WriteFileBytes(rig.dir.file("NORVAN.FIL"), "");
    for (const std::string* f : {&stale, &live, &victim, &other}) testsupport::WriteFileBytes(*f, "half");
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);

    // Another NORVAN in the middle of a rewrite holds its work file locked.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const int fd = ::open(live.c_str(), O_RDWR);
        char c = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1 || ::read(release[0], &c, 1) < 0) _exit(1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    EXPECT_EQ(rig.Run("Enter F10"), 0);

    ASSERT_EQ(::write(release[1], "x", 1), 1);
    int status = 0;
    ::waitpid(writer, &status, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);

    EXPECT_FALSE(testsupport::FileExists(stale));
    EXPECT_EQ(testsupport::ReadFileBytes(live), "half");
    EXPECT_EQ(testsupport::ReadFileBytes(other), "half");
    EXPECT_EQ(testsupport::ReadFileBytes(victim), "half");
    struct stat st;
    EXPECT_EQ(::lstat(link.c_str(), &st), 0);
}

}  // namespace
