// Data, work and report files that are not regular files: a FIFO, a device
// or a directory under the name is refused with access denied before
// anything is read, without waiting for a writer and without reading an
// endless device. Each case runs in a child process held to two seconds, so
// that a program that blocks or reads without end fails instead of hanging.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/dos.h"
#include "platform/file.h"
#include "tests/support/test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define NORVAN_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NORVAN_UNDER_ASAN 1
#endif
#endif

namespace platform {
namespace {

// The run-time failure code the operation ends with in a child process
// (0 when it ends without one); -1 when the child was stopped by its time
// limit or ended any other way.
int FailureInChild(const std::function<void()>& operation) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(2);
#ifndef NORVAN_UNDER_ASAN
        const rlimit memory{512u << 20, 512u << 20};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        try {
            operation();
            _exit(0);
        } catch (const RuntimeFailure& f) {
            _exit(f.code());
        } catch (...) {
            _exit(250);
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 250) return -1;
    return WEXITSTATUS(status);
}

TEST(SpecialFiles, AreRefusedWithoutBlocking) {
    enum class Kind { Fifo, ZeroDevice, Directory };
    struct Case {
        const char* name;
        const char* file;
        Kind kind;
        std::function<void(Dos&)> use;
    };
    const std::vector<Case> cases = {
        {"the diary read", "NORVAN.FIL", Kind::Fifo,
         [](Dos& d) { File::Open(d, "NORVAN.FIL", Access::Read, Share::DenyWrite).readAll(); }},
        {"the diary opened to append", "NORVAN.FIL", Kind::Fifo,
         [](Dos& d) { File::Append(d, "NORVAN.FIL", Share::DenyWrite).write("x"); }},
        {"the diary read", "NORVAN.FIL", Kind::ZeroDevice,
         [](Dos& d) { File::Open(d, "NORVAN.FIL", Access::Read, Share::DenyWrite).readAll(); }},
        {"the diary rewritten", "NORVAN.FIL", Kind::ZeroDevice,
         [](Dos& d) { Rewrite(d, "NORVAN.FIL").replace("x"); }},
        {"the once-a-day marker read", "NORVAN.FRQ", Kind::Fifo,
         [](Dos& d) { ReadTextLines(d, "NORVAN.FRQ"); }},
        {"the work file written anew", "NORVAN.FRQ", Kind::Fifo,
         [](Dos& d) { ReplaceFile(d, "NORVAN.FRQ", "x", false); }},
        {"the work file created", "NORVAN.FRQ", Kind::Fifo,
         [](Dos& d) { File::Create(d, "NORVAN.FRQ", Share::Compat).write("x"); }},
        {"the diary read", "NORVAN.FIL", Kind::Directory,
         [](Dos& d) { File::Open(d, "NORVAN.FIL", Access::Read, Share::DenyWrite).readAll(); }},
    };
    for (const Case& c : cases) {
#ifdef NORVAN_UNDER_ASAN
        if (c.kind == Kind::ZeroDevice) continue;  // no memory limit for the child here
#endif
        SCOPED_TRACE(std::string(c.name) + " in " + c.file);
        testsupport::TempDir dir;
        const std::string host = dir.file(c.file);
        switch (c.kind) {
        case Kind::Fifo: ASSERT_EQ(::mkfifo(host.c_str(), 0600), 0); break;
        case Kind::ZeroDevice: ASSERT_EQ(::symlink("/dev/zero", host.c_str()), 0); break;
        case Kind::Directory: ASSERT_EQ(::mkdir(host.c_str(), 0700), 0); break;
        }
        EXPECT_EQ(FailureInChild([&] {
                      Dos dos(dir.path(), {});
                      c.use(dos);
                  }),
                  75);
        struct stat st;
        ASSERT_EQ(::lstat(host.c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)) << "left as it was";
    }
}

}  // namespace
}  // namespace platform
