// Where the working files are placed: command tail, the NORVAN variable and
// the search for the diary file, and the read-only test of the diary.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/working_files.h"
#include "platform/headless.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Drive C: is <tmp>/c, D: is <tmp>/d, F: is <tmp>/f; "{host}" in a text
// stands for the host directory <tmp>/host, so host paths can be written
// into the cases.
struct LocatorRig {
    testsupport::TempDir dir;

    // F: gets no DATA directory and G: is not mapped at all, yet cases name F:\DATA and G:\ME.
    // Directories given with -D and -F are thus taken as written, without having to exist.
    LocatorRig() {
        for (const char* d : {"c", "d", "d/TOOLS", "d/ENV", "f", "host", "host/bin", "host/Env"})
            fs::create_directories(dir.file(d));
    }
    std::string Expand(std::string s) const {
        // Replaces each "{host}", 6 characters long, until none is left. The text is a copy, so
        // the case table keeps its placeholders for the next rig.
        for (size_t at; (at = s.find("{host}")) != std::string::npos;)
            s.replace(at, 6, dir.file("host"));
        return s;
    }
    void Create(const std::string& relative) const {
        testsupport::WriteFileBytes(dir.file(relative), "x");
    }
    platform::HeadlessRig Machine(const std::string& tail,
                                  const std::map<std::string, std::string>& vars) const {
        std::map<std::string, std::string> env = {{"NORVAN_DRIVE_D", dir.file("d")},
                                                  {"NORVAN_DRIVE_F", dir.file("f")}};
        // The case's variables are set after the two drives, so a case could also replace a drive.
        for (const auto& [k, v] : vars) env[k] = Expand(v);
        std::vector<std::string> args;
        // The tail goes in as one argument, with its blanks intact, which the cases on leading and
        // trailing blanks need. An empty tail passes no argument at all.
        if (!tail.empty()) args.push_back(Expand(tail));
        return platform::MakeHeadlessMachine(dir.file("c"), env, args);
    }
};

// The tables fill this by position, so the order of the members must match the values in
// kDefaults.
struct Expected {
    std::string options, memo, config, history, frq, diary, alarm, address;
};

// The paths when nothing moves them: data files by bare name, configuration
// and history in the root, the alarm file on C:.
const Expected kDefaults = {"",           "NRVMEMO.FIL", "\\NORVAN.CFG",   "\\NORVAN.HIS",
                            "NORVAN.FRQ", "NORVAN.FIL",  "C:\\~~~1.ALM", "NRVADRES.FIL"};

// Moves only the three data files. The prefix is put in front as it is and must bring its own
// separator: "F:\DATA\" gives "F:\DATA\NORVAN.FIL".
Expected With(Expected e, const std::string& dataPrefix) {
    e.diary = dataPrefix + "NORVAN.FIL";
    e.address = dataPrefix + "NRVADRES.FIL";
    e.memo = dataPrefix + "NRVMEMO.FIL";
    return e;
}

// The NORVAN directory also takes the configuration, history and FRQ files; the alarm file stays
// on C:. The backslash is added even after a closing slash, so "{host}/Env/" gives
// "{host}/Env/\NORVAN.FIL".
Expected InEnvironment(const std::string& dir) {
    Expected e = With(kDefaults, dir + "\\");
    e.config = dir + "\\NORVAN.CFG";
    e.history = dir + "\\NORVAN.HIS";
    e.frq = dir + "\\NORVAN.FRQ";
    return e;
}

TEST(WorkingFiles, LocatorCases) {
    struct Case {
        const char* name;
        std::string tail;
        std::map<std::string, std::string> env;
        std::vector<std::string> files;  // relative to <tmp>
        Expected expected;
    };
    // -D places the diary, address and memo files, and -F the FRQ and alarm files. Configuration
    // and history stay in the root.
    Expected dfOptions = With(kDefaults, "F:\\DATA\\");
    dfOptions.frq = "G:\\ME\\NORVAN.FRQ";
    dfOptions.alarm = "G:\\ME\\~~~1.ALM";

    // The order of the two steps follows the precedence: NORVAN places its files first, then -D
    // takes over the three data files, and the configuration, history and FRQ files stay in
    // D:\ENV.
    Expected envAndD = InEnvironment("D:\\ENV");
    envAndD = With(envAndD, "F:\\DATA\\");

    Expected z3 = kDefaults;
    z3.options = "Z3 ";
    z3.frq = "C:\\USER\\NORVAN.FRQ";
    z3.alarm = "C:\\USER\\~~~1.ALM";

    // With nothing after -F the directory is empty, and the backslash put before the name leads to
    // the root of the current drive.
    Expected emptyF = kDefaults;
    emptyF.options = "Z ";
    emptyF.frq = "\\NORVAN.FRQ";
    emptyF.alarm = "\\~~~1.ALM";

    Expected lowerD = With(kDefaults, "d:\\Data\\");
    lowerD.options = "Z ";

    Expected hostOptions = With(kDefaults, "{host}/Data\\");
    hostOptions.frq = "{host}/bin\\NORVAN.FRQ";
    hostOptions.alarm = "{host}/bin\\~~~1.ALM";
    hostOptions.options = "M ";

    // The options text is what stands before the first option, in capitals. "-X Z" has nothing
    // there, so the text is empty and the Z behind it is not picked up; "1z -q" gives "1Z " with
    // its blank.
    Expected unknownFirst = kDefaults;
    Expected unknownLater = kDefaults;
    unknownLater.options = "1Z ";

    // Without an option the whole tail counts: "  z3mv  " loses its two leading blanks and keeps
    // the two at the end.
    Expected wholeTail = kDefaults;
    wholeTail.options = "Z3MV  ";

    // The diary is sought in the current directory and then along PATH, unless -D or a valid
    // NORVAN directory settles the place. A PATH of two characters such as "D:" is not searched
    // even with a diary there. "D:\" is, and since a backslash is added to it, the result has two:
    // "D:\\NORVAN.FIL".
    const std::vector<Case> cases = {
        {"no tail, diary in the current directory", "", {}, {"c/NORVAN.FIL"}, kDefaults},
        {"no diary anywhere", "", {{"PATH", "D:\\TOOLS"}}, {}, kDefaults},
        {"-D and -F, no search", "-DF:\\DATA -FG:\\ME", {}, {"c/NORVAN.FIL"}, dfOptions},
        {"NORVAN directory places everything but the alarm file",
         "", {{"NORVAN", "D:\\ENV"}}, {"c/NORVAN.FIL"}, InEnvironment("D:\\ENV")},
        {"-D wins over NORVAN for the data files",
         "-DF:\\DATA", {{"NORVAN", "D:\\ENV"}}, {}, envAndD},
        {"NORVAN naming no directory: the search runs",
         "", {{"NORVAN", "D:\\NOSUCH"}, {"PATH", "C:\\DOS;D:\\TOOLS"}}, {"d/TOOLS/NORVAN.FIL"},
         With(kDefaults, "D:\\TOOLS\\")},
        {"NORVAN naming a file counts as absent",
         "", {{"NORVAN", "D:\\TOOLS\\NORVAN.FIL"}, {"PATH", "D:\\TOOLS"}}, {"d/TOOLS/NORVAN.FIL"},
         With(kDefaults, "D:\\TOOLS\\")},
        {"NORVAN as a host directory", "", {{"NORVAN", "{host}/Env"}}, {},
         InEnvironment("{host}/Env")},
        {"NORVAN as a host directory written with a closing slash", "",
         {{"NORVAN", "{host}/Env/"}}, {}, InEnvironment("{host}/Env/")},
        {"options text keeps the blank before -F", "Z3 -FC:\\USER", {}, {}, z3},
        {"-F at the very end: the root", "Z -F", {}, {}, emptyF},
        {"lower-case options, directory case kept", "z -dd:\\Data", {}, {}, lowerD},
        {"host directories for -D and -F", "m -d{host}/Data -F{host}/bin", {}, {}, hostOptions},
        {"unknown option first: empty options text", "-X Z", {}, {}, unknownFirst},
        {"unknown option later", "1z -q", {}, {}, unknownLater},
        {"no option: the whole tail, upper-cased, trailing blanks kept", "  z3mv  ", {}, {},
         wholeTail},
        {"PATH C:\\DOS;D:\\TOOLS", "", {{"PATH", "C:\\DOS;D:\\TOOLS"}}, {"d/TOOLS/NORVAN.FIL"},
         With(kDefaults, "D:\\TOOLS\\")},
        {"current directory before PATH", "", {{"PATH", "D:\\TOOLS"}},
         {"c/NORVAN.FIL", "d/TOOLS/NORVAN.FIL"}, kDefaults},
        {"the first PATH hit wins", "", {{"PATH", "D:\\ENV;D:\\TOOLS"}},
         {"d/ENV/NORVAN.FIL", "d/TOOLS/NORVAN.FIL"}, With(kDefaults, "D:\\ENV\\")},
        {"host PATH with ':' separators", "", {{"PATH", "/no/such:{host}/bin:/usr/bin"}},
         {"host/bin/NORVAN.FIL"}, With(kDefaults, "{host}/bin\\")},
        {"PATH with empty, wildcard and missing-drive elements",
         "", {{"PATH", ";;C:\\*;Q:\\X;D:\\TO?LS;;D:\\TOOLS;"}}, {"d/TOOLS/NORVAN.FIL"},
         With(kDefaults, "D:\\TOOLS\\")},
        {"host PATH with empty elements", "", {{"PATH", "::/no/such::{host}/bin:"}},
         {"host/bin/NORVAN.FIL"}, With(kDefaults, "{host}/bin\\")},
        {"PATH of two characters is not searched", "", {{"PATH", "D:"}}, {"d/NORVAN.FIL"},
         kDefaults},
        {"PATH of three characters is", "", {{"PATH", "D:\\"}}, {"d/NORVAN.FIL"},
         With(kDefaults, "D:\\\\")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh rig for each case, so that a diary created for one cannot be found by the search
        // of another.
        LocatorRig r;
        for (const std::string& f : k.files) r.Create(f);
        auto rig = r.Machine(k.tail, k.env);
        core::WorkingFiles w;
        // Starts as true so that the check at the end proves the call clears it. The diaries
        // created here are writable or absent, so false is right in all cases.
        w.DiaryReadOnly = true;
        core::LocateWorkingFiles(*rig.machine, w);
        const Expected& e = k.expected;
        EXPECT_EQ(w.OptionsText, e.options);
        EXPECT_EQ(w.MemoFilePath, r.Expand(e.memo));
        EXPECT_EQ(w.ConfigFilePath, r.Expand(e.config));
        EXPECT_EQ(w.HistoryFilePath, r.Expand(e.history));
        EXPECT_EQ(w.FrqFilePath, r.Expand(e.frq));
        EXPECT_EQ(w.DiaryFilePath, r.Expand(e.diary));
        EXPECT_EQ(w.AlarmFilePath, r.Expand(e.alarm));
        EXPECT_EQ(w.AddressFilePath, r.Expand(e.address));
        EXPECT_FALSE(w.DiaryReadOnly);
    }
}

// D:\ENV comes first in PATH, so its diary would win if it were not hidden. The search goes on to
// D:\TOOLS.
TEST(WorkingFiles, HiddenDiaryInPathIsPassedOver) {
    LocatorRig r;
    r.Create("d/ENV/NORVAN.FIL");
    r.Create("d/TOOLS/NORVAN.FIL");
    auto rig = r.Machine("", {{"PATH", "D:\\ENV;D:\\TOOLS"}});
    platform::Dos& dos = rig.machine->dos();
    ASSERT_EQ(dos.setAttributes("D:\\ENV\\NORVAN.FIL", platform::fileattr::Hidden), 0);
    uint16_t attr = 0;
    ASSERT_EQ(dos.getAttributes("D:\\ENV\\NORVAN.FIL", attr), 0);
    // Setting the attribute can report success without the bit being kept, so it is read back.
    // Without it the diary in D:\ENV would be an ordinary hit and the test would mean nothing.
    if (!(attr & platform::fileattr::Hidden)) GTEST_SKIP() << "no extended attributes here";
    core::WorkingFiles w;
    core::LocateWorkingFiles(*rig.machine, w);
    EXPECT_EQ(w.DiaryFilePath, "D:\\TOOLS\\NORVAN.FIL");
}

// Testing the read-only bit alone is not enough: with the system bit beside it the answer is
// false, while hidden and archive make no difference. A missing diary counts as not read-only.
TEST(WorkingFiles, ReadOnlyDiaryByAttributeWord) {
    using namespace platform::fileattr;
    struct Case {
        const char* name;
        int attr;  // -1: no diary file
        bool expected;
    };
    const Case cases[] = {
        {"read-only", ReadOnly, true},
        {"read-only + archive", ReadOnly | Archive, true},
        {"read-only + hidden", ReadOnly | Hidden, true},
        {"read-only + hidden + archive", ReadOnly | Hidden | Archive, true},
        {"read-only + system", ReadOnly | System, false},
        {"archive only", Archive, false},
        {"plain", 0, false},
        {"no diary file", -1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LocatorRig r;
        // The first D is the option and the rest, D:\TOOLS, the directory. This fixes the path
        // without a search, so the hidden cases reach the attribute test and are not passed over.
        auto rig = r.Machine("-DD:\\TOOLS", {});
        platform::Dos& dos = rig.machine->dos();
        if (k.attr >= 0) {
            r.Create("d/TOOLS/NORVAN.FIL");
            ASSERT_EQ(dos.setAttributes("D:\\TOOLS\\NORVAN.FIL", static_cast<uint16_t>(k.attr)), 0);
            uint16_t back = 0;
            ASSERT_EQ(dos.getAttributes("D:\\TOOLS\\NORVAN.FIL", back), 0);
            // The skip leaves the whole test, so the cases after this one do not run either.
            if (back != k.attr) GTEST_SKIP() << "attribute bits not kept by this file system";
        }
        core::WorkingFiles w;
        core::LocateWorkingFiles(*rig.machine, w);
        EXPECT_EQ(w.DiaryReadOnly, k.expected);
        // Starts as the opposite of the expected value, so the call has to store an answer in each
        // case, also when there is no file.
        bool flag = !k.expected;
        core::IsFileReadOnly(*rig.machine, "D:\\TOOLS\\NORVAN.FIL", flag);
        EXPECT_EQ(flag, k.expected);
    }
}

}  // namespace
