// Addresses > Export and Mail-Merge typed through their dialogs: the files
// they write under the default or typed names, the name field following the
// format, the result boxes, cancelling, the empty address file, and names
// that are the program's own files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "addressbook/export_commands.h"
#include "tests/addressbook/memo_rig.h"

namespace {

using addressbook::AddressRecord;
using addresstest::Entry;

struct ExportRig : memotest::MemoRig {
    ExportRig() {
        writeEntries({Entry({{addressbook::FirstName, "Anna"},
                             {addressbook::Name, "Berg"},
                             {addressbook::MailList, "Golf club"}}),
                      Entry({{addressbook::FirstName, "Karl"}, {addressbook::Name, "Lee"}})});
        write("NRVMEMO.FIL", "");
        context.ownFiles = {"NRVADRES.FIL", "NRVMEMO.FIL", "\\NORVAN.CFG"};
        context.selectFields = [this](core::FieldOrderList& order, const std::string& title,
                                      int16_t& count, int16_t& result) {
            titles.push_back(title);
            order = chosen;
            count = chosenCount;
            result = chosenCount == 0 ? -1 : 0;
        };
    }
    // Takes the result box's text and closes it.
    void TakeResult() {
        backend->When("Number of exported records", [this] {
            result = Dump();
            backend->keys("Enter");
        });
    }
    int16_t Export() {
        int16_t status = 7;
        selection = 7;
        addressbook::ExportAddresses(context, "NRVADRES.FIL", selection, status);
        return status;
    }
    int16_t Merge() {
        int16_t status = 7;
        addressbook::RunMailMerge(context, platform, "NRVADRES.FIL", status);
        return status;
    }
    bool Shows(const std::string& text) const { return result.find(text) != std::string::npos; }

    addressbook::AddressWorkData data;
    addressbook::ExportContext context{*tk, data, {}, {}};
    core::FieldOrderList chosen{};
    int16_t chosenCount = 0;
    std::vector<std::string> titles;
    std::string result;
    int16_t selection = 0, platform = 5;
};

TEST(ExportDialog, DbaseUnderTheDefaultName) {
    ExportRig rig;
    rig.TakeResult();
    rig.backend->keys("Enter");  // OK has the focus
    EXPECT_EQ(rig.Export(), 0);
    EXPECT_EQ(rig.read("MAILMERG.DBF").size(), 1142u);
    EXPECT_TRUE(rig.Shows("Number of exported records : 2"));
    EXPECT_TRUE(rig.Shows("Export-file :"));
    EXPECT_TRUE(rig.Shows("C:\\MAILMERG.DBF"));  // one backslash at the root
    EXPECT_EQ(rig.selection, 0);
    EXPECT_EQ(rig.tk->window.WindowDepth, 0);
}

// The format chosen replaces the name's last four characters.
TEST(ExportDialog, NameFollowsTheFormat) {
    struct Case {
        std::string typed;  // "" keeps the offered name
        std::string keys;   // to the format from the name field
        std::string file;   // written, in C:
        size_t size;
    };
    // From the name field: Up to the options (ASCII, then Lotus, then
    // dBASE), Space to choose, Down back to the field.
    const std::vector<Case> cases = {
        {"", "Up Up Space Down Down", "MAILMERG.WK1", 1955u},
        {"C:\\DATA\\LIST.TXT", "Up Up Space Down Down", "DATA/LIST.WK1", 1955u},
        {"C:\\DATA\\LIST.TXT", "Up Up Space Up Space Down Down Down", "DATA/LIST.DBF", 1142u},
        {"AB", "Up Up Space Down Down", "AB.WK1", 1955u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + " " + c.keys);
        ExportRig rig;
        std::filesystem::create_directory(rig.host("DATA"));
        rig.TakeResult();
        rig.backend->keys("Up");  // OK to the name field
        if (!c.typed.empty()) {
            rig.backend->keys("Home Ctrl-End");
            rig.backend->text(c.typed);
        }
        rig.backend->keys(c.keys + " Enter Enter");  // the field to OK, then OK
        EXPECT_EQ(rig.Export(), 0);
        EXPECT_EQ(rig.read(c.file).size(), c.size);
    }
}

// The name field shows the new extension as soon as a format is chosen,
// while the focus stays on the options.
TEST(ExportDialog, NameFieldShowsTheChosenFormat) {
    ExportRig rig;
    // Options at window rows 5 to 7, column 23; the name field at row 14, column 22.
    auto chosen = [&rig](int option) { return rig.Text(8 + option, 37, 1) == "\x04"; };
    auto field = [&rig] { return rig.Text(18, 35, 16); };
    std::vector<std::string> shown;
    rig.backend->keys("Down Down Space");  // from OK to the Lotus option
    rig.backend->When([&](const platform::Screen&) { return chosen(2); }, [&] {
        shown.push_back(field());
        rig.backend->keys("Down Space");
    });
    rig.backend->When([&](const platform::Screen&) { return chosen(3); }, [&] {
        shown.push_back(field());
        rig.backend->keys("Esc");
    });
    EXPECT_EQ(rig.Export(), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"C:\\MAILMERG.WK1 ", "C:\\MAILMERG.ASC "}));
}

TEST(ExportDialog, EmptyNameTakesTheDefaultOfTheFormat) {
    ExportRig rig;
    rig.TakeResult();
    rig.backend->keys("Up Home Ctrl-End Up Up Space Down Down Enter Enter");  // Lotus, OK
    EXPECT_EQ(rig.Export(), 0);
    EXPECT_EQ(rig.read("MAILMERG.WK1").size(), 1955u);
}

TEST(ExportDialog, TextExportThroughTheFieldSelection) {
    ExportRig rig;
    rig.chosen[10] = 1, rig.chosen[0] = 2, rig.chosenCount = 2;  // Phone1, FirstName
    rig.TakeResult();
    rig.backend->keys("Up Up Space Down Enter Enter");  // ASCII, then OK
    EXPECT_EQ(rig.Export(), 0);
    EXPECT_EQ(rig.titles, std::vector<std::string>{"Export"});
    EXPECT_EQ(rig.read("MAILMERG.ASC").size(), 2u * 57);
    EXPECT_TRUE(rig.Shows("Export-file    :"));
    EXPECT_EQ(rig.selection, 0);
    EXPECT_EQ(rig.data.ExportFieldOrder, rig.chosen);
    EXPECT_EQ(rig.tk->window.WindowDepth, 0);
}

TEST(ExportDialog, CancelEmptyFileAndOwnFiles) {
    {
        ExportRig rig;
        rig.backend->keys("Esc");
        EXPECT_EQ(rig.Export(), 0);
        EXPECT_EQ(rig.selection, -1);
        EXPECT_FALSE(rig.exists("MAILMERG.DBF"));
    }
    {
        ExportRig rig;
        rig.write("NRVADRES.FIL", "");
        EXPECT_EQ(rig.Export(), 2);
        EXPECT_EQ(rig.tk->window.WindowDepth, 0);
    }
    for (const std::string& own : {std::string("c:/nrvadres.fil"), std::string("\\norvan.cfg")}) {
        ExportRig rig;
        const std::string addresses = rig.read("NRVADRES.FIL");
        bool refused = false;
        rig.backend->keys("Up Home Ctrl-End");
        rig.backend->text(own);
        rig.backend->keys("Enter Enter");
        rig.backend->When("is one of Norvane's own files.", [&] {
            refused = true;
            rig.backend->keys("Enter");
        });
        rig.Export();
        EXPECT_TRUE(refused) << own;
        EXPECT_EQ(rig.read("NRVADRES.FIL"), addresses);
        EXPECT_FALSE(rig.exists("NORVAN.CFG"));
    }
}

// A name that is a directory or a read-only file is a run-time failure for
// the error handler, and the file there stays as it was.
TEST(ExportDialog, UnwritableNamesAreRunTimeFailures) {
    ExportRig rig;
    std::filesystem::create_directory(rig.host("OUT.DBF"));
    rig.write("LOCKED.WK1", "old");
    ASSERT_EQ(rig.machine->dos().setAttributes("LOCKED.WK1", platform::fileattr::ReadOnly),
              platform::DOS_OK);
    for (const std::string& name : {std::string("OUT.DBF"), std::string("LOCKED.WK1"),
                                    std::string("Q:\\X.DBF")}) {
        try {
            if (name.find(".WK1") != std::string::npos)
                addressbook::ExportLotus(rig.context, "NRVADRES.FIL", name);
            else
                addressbook::ExportDbase(rig.context, "NRVADRES.FIL", name);
            ADD_FAILURE() << name << " was written";
        } catch (const platform::RuntimeFailure& e) {
            EXPECT_NE(e.code(), 0) << name;
        }
    }
    EXPECT_EQ(rig.read("LOCKED.WK1"), "old");
}

TEST(MailMerge, MsWordWritesTheDbaseFile) {
    ExportRig rig;
    rig.TakeResult();
    rig.backend->keys("Enter Enter");  // MS-Word, the name as offered
    rig.Merge();
    EXPECT_EQ(rig.platform, 1);
    EXPECT_EQ(rig.read("MAILMERG.DBF").size(), 1142u);
    EXPECT_TRUE(rig.Shows("C:\\MAILMERG.DBF"));
}

TEST(MailMerge, MsWordNameIsUpperCasedButAHostPathKeepsItsCase) {
    testsupport::TempDir elsewhere;
    struct Case {
        std::string typed, file;
    };
    for (const Case& c : {Case{"c:\\list.dbf", "LIST.DBF"},
                          Case{elsewhere.file("Mixed.dbf"), elsewhere.file("Mixed.dbf")},
                          Case{"", ""}}) {
        ExportRig rig;
        if (!c.file.empty()) rig.TakeResult();
        rig.backend->keys("Enter Home Ctrl-End");
        rig.backend->text(c.typed);
        rig.backend->keys("Enter");
        rig.Merge();
        if (c.file.empty()) {
            EXPECT_FALSE(rig.exists("MAILMERG.DBF"));  // a cleared name writes nothing
        } else {
            const std::string path = c.file[0] == '/' ? c.file : rig.host(c.file);
            EXPECT_EQ(testsupport::ReadFileBytes(path).size(), 1142u) << c.typed;
        }
    }
}

TEST(MailMerge, WordPerfectMergeFile) {
    ExportRig rig;
    rig.data.CurrentRecord = rig.entry(1);  // the entry the address book read last
    rig.chosen[0] = 1, rig.chosen[1] = 2, rig.chosenCount = 2;
    rig.TakeResult();
    // WordPerfect; in the dialog the mailing list of the last entry read
    // stands in field 5: OK writes only the entries on "Golf club".
    rig.backend->keys("Down Enter Enter");
    EXPECT_EQ(rig.Merge(), 0);
    EXPECT_EQ(rig.platform, 2);
    EXPECT_EQ(rig.titles, std::vector<std::string>{"Mail-Merge"});
    EXPECT_EQ(rig.read("MERGE.WP"), "{[Anna][Berg]}\r\n");
    EXPECT_TRUE(rig.Shows("Number of exported records : 1"));
    EXPECT_TRUE(rig.Shows("Export-file    :"));
    EXPECT_TRUE(rig.Shows("MERGE.WP"));
    EXPECT_EQ(rig.tk->window.WindowDepth, 0);

    // The separators emptied and the list cleared: every entry.
    ExportRig all;
    all.data.CurrentRecord = all.entry(1);
    all.chosen = rig.chosen, all.chosenCount = 2;
    all.TakeResult();
    all.backend->keys("Down Enter");
    all.backend->keys("Down Del Down Del Down Del Down Del Down Home Ctrl-End Enter Enter Enter");
    all.Merge();
    EXPECT_EQ(all.read("MERGE.WP"), "AnnaBerg\r\nKarlLee\r\n");
}

TEST(MailMerge, NoEntryPassesTheFilter) {
    ExportRig rig;
    rig.chosen[0] = 1, rig.chosenCount = 1;
    rig.write("MERGE.WP", "old");
    rig.TakeResult();
    rig.backend->keys("Down Enter Up Up Home Ctrl-End");
    rig.backend->text("chess");
    rig.backend->keys("Enter Enter Enter");
    rig.Merge();
    EXPECT_TRUE(rig.Shows("Number of exported records : 0"));
    EXPECT_TRUE(rig.Shows("Exportfile was not created."));
    EXPECT_FALSE(rig.exists("MERGE.WP"));
    EXPECT_TRUE(rig.Toned(100));
}

TEST(MailMerge, CancelsAndEveryMergeStartsWithMsWord) {
    ExportRig rig;
    rig.platform = 2;
    rig.backend->keys("Esc");
    rig.Merge();
    EXPECT_EQ(rig.platform, 1);
    rig.chosenCount = 0;  // the field selection cancelled
    rig.backend->keys("Down Enter");
    EXPECT_EQ(rig.Merge(), 7);
    rig.chosenCount = 1, rig.chosen[0] = 1;
    rig.backend->keys("Down Enter Esc");  // the merge dialog cancelled
    rig.Merge();
    EXPECT_FALSE(rig.exists("MERGE.WP"));
    EXPECT_FALSE(rig.exists("MAILMERG.DBF"));
    EXPECT_EQ(rig.tk->window.WindowDepth, 0);
}

}  // namespace
