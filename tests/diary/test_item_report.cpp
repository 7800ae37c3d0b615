// The item list of the menu reports and the printed item report: the list
// from a diary, the report's bytes, the print through NORVAN_PRINTER, a
// printer that is not ready and one that fails part-way.

#include <gtest/gtest.h>

#include <map>

#include "diary/item_list.h"
#include "diary/item_report.h"
#include "platform/runtime_failure.h"
#include "tests/diary/ui_rig.h"

namespace {

using namespace diary;
using diarytest::Pad;
using diarytest::Rec;

// A toolkit over a headless machine with its environment.
struct PrintRig : testsupport::MachineRig {
    // The environment goes to the machine when it is built, so a test chooses its printer through
    // the constructor argument.
    explicit PrintRig(std::map<std::string, std::string> env = {})
        : MachineRig({.env = std::move(env)}) {
        tk = std::make_unique<toolkit::Toolkit>(*machine, shared);
        tk->window.ResetWindowTables();
        shared.DateFormat = -1;
    }

    // Members are destroyed in reverse order, so the toolkit goes before the shared values it was
    // built on, and the base's machine goes last. Keep this order.
    toolkit::SharedValues shared;
    std::unique_ptr<toolkit::Toolkit> tk;
};

// Birthday in two spellings, a diary event between them, a pinboard note
// and a yearless event of the item.
std::string ItemDiary() {
    // Some dates are markers, as the report below shows: 31/12/2099 prints as the pinboard sign
    // and the year 1900 prints as no year, giving 25/12. The frequency X is neither J nor E and is
    // printed as the letter itself.
    return Rec(1960, 5, 12, "08:00", "Ann", "Birthday", "J") +
           Rec(2026, 12, 28, "00:00", "Dentist", "Diary", "E") +
           Rec(1985, 1, 3, "00:00", "Bob", "BIRTHDAY", "E") +
           Rec(2099, 12, 31, "00:00", "Buy a present", "birthday", "J") +
           Rec(1900, 12, 25, "00:00", "Christmas child", "Birthday", "J") +
           Rec(2001, 7, 4, "00:00", "Odd letter", "Birthday", "X");
}

// This has to stay above the report text, which is built from it: within one source file such
// constants are set up in the order they are written.
const std::string kRule = std::string("  ") + std::string(72, '-') + "  \r\n";
const std::string kBirthdayReport = kRule +
                                    "                                NORVANE 4.1\r\n"
                                    "\r\n"
                                    "     Report file-contents : BIRTHDAY            \r\n"
                                    "\r\n" +
                                    kRule +
                                    "  Date       Time  Name                           Frequency\r\n"
                                    "\r\n"
                                    "  12/05/1960 08:00 Ann                            Yearly\r\n"
                                    "  03/01/1985 00:00 Bob                            Once\r\n"
                                    "   >>>\xAF\xAF\xAF--  00:00 Buy a present                  Permanent\r\n"
                                    "  25/12      00:00 Christmas child                Yearly\r\n"
                                    "  04/07/2001 00:00 Odd letter                     X\r\n"
                                    "\x0C\r\n";

TEST(ItemListTest, EachItemOnceInCapitals) {
    const std::string diary = Rec(2026, 1, 1, "00:00", "A", "Diary", "E") +
                              Rec(2026, 1, 2, "00:00", "B", "Birthday", "J") +
                              Rec(2026, 1, 3, "00:00", "C", "BIRTHDAY", "J") +
                              Rec(2026, 1, 4, "00:00", "D", "Diary", "E");
    // Both the capitals and the padding to 20 characters belong to the result. BIRTHDAY comes
    // first although Diary opens the file, so the list does not follow the file's order.
    EXPECT_EQ(DiaryItemList(diary), (std::vector<std::string>{Pad("BIRTHDAY", 20), Pad("DIARY", 20)}));
    EXPECT_TRUE(DiaryItemList("").empty());
}

TEST(ItemReportTest, EveryEventOfTheItemInFileOrder) {
    EXPECT_EQ(ItemReportText(ItemDiary(), Pad("BIRTHDAY", 20), -1), kBirthdayReport);
    const DiaryRecord ann = DiaryRecord::FromBytes(Rec(1960, 5, 12, "08:00", "Ann", "Birthday", "J"));
    // Date format 0 puts the month first, so 12 May prints as 05/12/1960. A single line carries no
    // line end; the whole report has them.
    EXPECT_EQ(ItemReportLine(ann, 0), "  05/12/1960 08:00 Ann                            Yearly");
}

TEST(ItemReportTest, PrintsTheChosenItemToThePrinterFile) {
    // Declared before the rig, the folder outlives it and is still there when the printer's file
    // is read back.
    testsupport::TempDir out;
    const std::string printer = out.file("lpt1.txt");
    PrintRig rig(std::map<std::string, std::string>{{"NORVAN_PRINTER", printer}});
    rig.write("NORVAN.FIL", ItemDiary());
    rig.backend->keys("Enter");  // BIRTHDAY, the first entry
    int16_t status = 7;
    PrintDiaryReport(*rig.tk, "NORVAN.FIL", status);
    // A finished print leaves the caller's status as it was, and 7 is there only to make a change
    // visible.
    EXPECT_EQ(status, 7);
    EXPECT_EQ(testsupport::ReadFileBytes(printer), kBirthdayReport);
}

TEST(ItemReportTest, PrinterNotReadyShowsTheBoxAndOpensNothing) {
    for (const char* target : {"", "|/no/such/printer-program"}) {
        std::map<std::string, std::string> env;
        // The empty target leaves the variable out of the environment altogether. The other target
        // starts with a bar, which names a command to print through, here one that does not exist.
        if (*target) env["NORVAN_PRINTER"] = target;
        PrintRig rig(env);
        rig.write("NORVAN.FIL", ItemDiary());
        bool boxShown = false, listShown = false;
        rig.backend->When("Printer not ready !", [&] {
            boxShown = true;
            listShown = rig.Dump().find("BIRTHDAY") != std::string::npos;
            rig.backend->keys("Enter");
        });
        int16_t status = 7;
        PrintDiaryReport(*rig.tk, "NORVAN.FIL", status);
        EXPECT_TRUE(boxShown) << target;
        // The printer is tested before the item list opens, so nobody chooses an item for a print
        // that cannot start.
        EXPECT_FALSE(listShown) << target;
        EXPECT_EQ(status, 7) << target;
        EXPECT_EQ(rig.machine->toneLog().at(0).frequency, 100) << target;  // the error tones
    }
}

TEST(ItemReportTest, APrintingCommandThatEndsEarlyFailsThePrint) {
    // false ends at once with a failure; head stops reading after one byte of
    // a report longer than a pipe holds, which would kill a program that
    // did not expect the broken pipe.
    std::string big;
    // Each event prints as 56 bytes with its line end, so 1500 of them make about 84,000 bytes,
    // more than the 65,536 a Linux pipe holds by default.
    for (int i = 0; i < 1500; ++i) big += Rec(2026, 1, 1, "00:00", "Event", "Diary", "E");
    for (const char* command : {"|false", "|head -c 1"}) {
        PrintRig rig(std::map<std::string, std::string>{{"NORVAN_PRINTER", command}});
        rig.write("NORVAN.FIL", big);
        rig.backend->keys("Enter");
        int16_t status = 0;
        try {
            PrintDiaryReport(*rig.tk, "NORVAN.FIL", status);
            // Reached only when nothing was thrown. It records the failure without ending the
            // test, so the second command is still tried.
            ADD_FAILURE() << command << ": the print counted as done";
        } catch (const platform::RuntimeFailure& f) {
            EXPECT_EQ(f.code(), platform::FAIL_DEVICE_IO) << command;
        }
    }
}

TEST(ItemListTest, StatusesOfTheChooser) {
    // The word full stands for the diary of ItemDiary, an empty text for a file of no bytes. The
    // fragment has 9 bytes, short of one 63-byte record, and so counts as an empty diary. The item
    // may change only with STATUS_DONE.
    struct Case {
        const char* name;
        const char* diary;  // nullptr: no file
        const char* keys;
        int16_t status;
        const char* item;
    } cases[] = {
        {"missing diary", nullptr, "", core::STATUS_FILE_MISSING, "unchanged"},
        {"empty diary", "", "", core::STATUS_FILE_EMPTY, "unchanged"},
        {"a fragment of a record", "2461400 0", "", core::STATUS_FILE_EMPTY, "unchanged"},
        {"cancelled", "full", "Esc", core::STATUS_CANCELLED, "unchanged"},
        {"second entry", "full", "Down Enter", core::STATUS_DONE, "DIARY               "},
    };
    for (const Case& c : cases) {
        PrintRig rig;
        // The null test has to come first, because a std::string must not be built from a null
        // pointer.
        if (c.diary) rig.write("NORVAN.FIL", std::string(c.diary) == "full" ? ItemDiary() : c.diary);
        if (*c.keys) rig.backend->keys(c.keys);
        std::string item = "unchanged";
        int16_t status = 7;
        ChooseDiaryItem(*rig.tk, "NORVAN.FIL", item, status);
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(item, c.item) << c.name;
        // Whichever way the chooser ends, it has to close the windows it opened.
        EXPECT_EQ(rig.tk->window.WindowDepth, 0) << c.name;
    }
}

}  // namespace
