// The memo editor typed through: its screen, the save and free of the leave
// rule, the word wrap, the line keys, scrambled lines byte for byte, the
// guard when it opens, and files that are short, garbage or missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/main_menu.h"
#include "platform/dos_test_seam.h"
#include "tests/addressbook/memo_rig.h"
#include "tests/support/golden_screen.h"

namespace {

using addressbook::MemoLines;
using memotest::Lines;
using memotest::Memo;
using memotest::MemoRig;
using memotest::WithMemo;

using addressbook::AddressRecord;
using addressbook::MemoRecord;
const AddressRecord kAnna = addresstest::Person("Anna", "Berg");

using Env = std::map<std::string, std::string>;

// Anna (no memo) and Karl (memo 1).
struct EditorRig : MemoRig {
    explicit EditorRig(Env env = {}) : MemoRig(std::move(env)) {
        writeEntries({kAnna, WithMemo(addresstest::Person("Karl", "Lee"), 1)});
        writeMemos({Memo(0, 1, {"Karl's memo", "second line"})});
    }
    // Answers the save question when it comes: "Yes" or "No".
    bool asked = false;
    void Answer(const std::string& button) {
        backend->When("Save changes to disk?", [this, button] {
            asked = true;
            backend->keys(button == "Yes" ? "Tab Enter" : "Enter");
        });
    }
};

TEST(MemoEditor, ScreenWhileItRuns) {
    EditorRig rig;
    const testsupport::AttrLegend legend{{'d', 0x1B}, {'t', 0x30}, {'r', 0x38}, {'l', 0x3F},
                                         {'k', 0x1A}, {'?', 0}};
    rig.backend->When("begin memo-field", [&] {
        const platform::Screen& s = rig.machine->screen();
        EXPECT_TRUE(testsupport::ScreenShows(
            s, 2, 1,
            {"░░░░░░░░░░░░░░░░░░░░░░░░░░░░░ Norvane 4.1 ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
             "  =═════════════════════════════════════════════════< De/Encrypt > Ctrl-V ══╗",
             "  ║ Karl Lee                                                                ║",
             "  ║ ┌---------------------------begin memo-field--------------------------┐ ║",
             "  ║  Karl's memo                                                            ║",
             "  ║  second line                                                            ║"},
            {"dddddddddddddddddddddddddddddtttttttttttttdddddddddddddddddddddddddddddddddddddd",
             "??????????????????????????????????????????????????????????????????kkkkkkkk",
             "?",
             "????rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
             "????lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
            legend));
        EXPECT_TRUE(testsupport::ScreenShows(
            s, 20, 3,
            {"║ └----------------------------end memo-field---------------------------┘ ║",
             "║ Ctrl-F1     Ctrl-S         Escape       Ctrl-P     Ctrl-X     Ctrl-W    ║",
             "║ < Help > < Save&Exit > < Cancel&Exit > < Print > < Export > < Erase >   ║"},
            {"??rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
             "??" + std::string(68, 'k')},
            legend));
        EXPECT_TRUE(testsupport::ScreenShows(s, 25, 1, {"         "}, {"ttttttttt"}, legend));
        rig.backend->keys("Esc");
    });
    rig.Edit(2);
    EXPECT_EQ(rig.backend->PendingWatches(), 0u);
    // Leaving puts the desktop's rows back.
    EXPECT_EQ(rig.Text(25, 1, 9), " F1: Help");
    EXPECT_EQ(rig.Dump().find("memo-field"), std::string::npos);
}

// The two help windows, each until a key.
TEST(MemoEditor, HelpWindows) {
    EditorRig rig;
    bool memoHelp = false, encryptHelp = false;
    rig.backend->When("Help Memo", [&] {
        memoHelp = testsupport::ScreenShows(rig.machine->screen(), 4, 4,
                                            {"     Text - Functions", " ",
                                             "     Control-A        shortened list of high ASCII-characters"});
        rig.backend->keys("Enter Ctrl-V Tab Tab Enter");  // the password dialog's Help
    });
    rig.backend->When("Help Encrypt", [&] {
        encryptHelp = testsupport::ScreenShows(
            rig.machine->screen(), 21, 4, {"     the code. The password routine is not case-sensitive."});
        rig.backend->keys("Enter Esc Esc Enter");  // Ctrl-V counts as a change: "No"
    });
    rig.backend->keys("Ctrl-F1");
    rig.Edit(2);
    EXPECT_TRUE(memoHelp);
    EXPECT_TRUE(encryptHelp);
}

TEST(MemoEditor, TypedMemoIsSavedWithItsLink) {
    EditorRig rig;
    rig.backend->text("Call back on Monday");
    rig.backend->keys("Enter");  // the next line from its start
    rig.backend->text("Gr\x81\xE1");
    rig.backend->keys("Down");   // Down keeps the cursor's column
    rig.backend->text("!");
    rig.backend->keys("Ctrl-S");
    rig.Edit(1);
    ASSERT_EQ(rig.memos().size(), 2u);
    EXPECT_EQ(rig.memos()[1],
              Memo(0, 2, {"Call back on Monday", "Gr\x81\xE1", "    !"}));
    EXPECT_EQ(rig.entry(1), WithMemo(kAnna, 2));
    EXPECT_EQ(rig.current, WithMemo(kAnna, 2));
    EXPECT_FALSE(rig.freed);
    EXPECT_FALSE(rig.shared.MemoChanged);
}

// The leave rule: what is asked, saved and freed.
TEST(MemoEditor, LeaveRule) {
    struct Case {
        const char* name;
        int32_t entry;     // 1 Anna (no memo), 2 Karl (memo 1)
        std::string keys;  // typed, then the way out
        std::string answer;
        bool asked;
        std::vector<MemoRecord> memos;
        bool linked;  // the entry owns a memo afterwards
        bool freed;
    };
    const MemoRecord karl = Memo(0, 1, {"Karl's memo", "second line"});
    const MemoRecord karlFreed = Memo(-1, 1, {"Karl's memo", "second line"});
    const std::vector<Case> cases = {
        {"a new memo left blank after moving about", 1, "Down Down Up Enter Esc", "", false,
         {karl}, false, false},
        {"a new memo typed and erased asks; Yes writes nothing", 1, "x Ctrl-W Esc", "Yes", true,
         {karl}, false, false},
        {"Erase then Cancel&Exit asks; No keeps the memo", 2, "Erase Cancel", "No", true, {karl},
         true, false},
        {"Erase then Cancel&Exit asks; Yes frees it", 2, "Erase Cancel", "Yes", true, {karlFreed},
         false, true},
        {"Ctrl-S on a blank text saves and frees without asking", 1, "Ctrl-S", "", false,
         {karl, Memo(-1, 2, {})}, false, true},
        {"Save&Exit ends without a question", 2, "x Save", "", false,
         {Memo(0, 1, {"xarl's memo", "second line"})}, true, false},
        {"a changed memo left with No is not written", 2, "x Esc", "No", true, {karl}, true, false},
        {"a special character put in with Ctrl-A is a change", 1, "Ctrl-A Enter Esc", "Yes", true,
         {karl, Memo(0, 2, {"\x80"})}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorRig rig;
        if (!c.answer.empty()) rig.Answer(c.answer);
        for (size_t at = 0; at < c.keys.size();) {
            const size_t end = std::min(c.keys.find(' ', at), c.keys.size());
            const std::string k = c.keys.substr(at, end - at);
            // The buttons by their places on the screen (row 22).
            if (k == "Erase") rig.backend->click(22, 66);
            else if (k == "Cancel") rig.backend->click(22, 29);
            else if (k == "Save") rig.backend->click(22, 15);
            else if (k == "x") rig.backend->text("x");
            else rig.backend->keys(k);
            at = end + 1;
        }
        rig.Edit(c.entry);
        EXPECT_EQ(rig.asked, c.asked);
        EXPECT_EQ(rig.memos(), c.memos);
        EXPECT_EQ(rig.entry(c.entry).MemoPresent, c.linked ? -1 : 0);
        EXPECT_EQ(rig.freed, c.freed);
    }
}

// Typing the 68th character of a line whose last word has 10 characters
// moves that word and a blank to the next line, and typing goes on there.
TEST(MemoEditor, WordWrapWhileTyping) {
    EditorRig rig;
    const std::string first = std::string(57, 'a') + " " + std::string(9, 'w');  // 67 characters
    rig.writeMemos({Memo(0, 1, {first, "next line"})});
    rig.writeEntries({WithMemo(kAnna, 1)});
    rig.backend->keys("End");
    rig.backend->text("W!");  // the 68th character, then one more
    rig.backend->keys("Ctrl-S");
    rig.Edit(1);
    EXPECT_EQ(rig.memos()[0],
              Memo(0, 1, {std::string(57, 'a') + " ", std::string(9, 'w') + "W!next line"}));
}

TEST(MemoEditor, NoRoomOnTheLastLine) {
    EditorRig rig;
    rig.writeMemos({Memo(0, 1, {})});
    rig.writeEntries({WithMemo(kAnna, 1)});
    const std::string full = std::string(60, 'z') + " " + std::string(6, 'y');  // 67
    for (int k = 0; k < 13; ++k) rig.backend->keys("Down");
    rig.backend->text(full + "Y");  // the 68th column of line 14
    bool told = false;
    rig.backend->When("No more space for moving", [&] {
        told = true;
        rig.backend->keys("Enter Ctrl-S");
    });
    rig.Edit(1);
    EXPECT_TRUE(told);
    EXPECT_EQ(rig.memos()[0].Lines[13], full + " ");
}

TEST(MemoEditor, WrapTable) {
    const std::string a60 = std::string(60, 'a'), b7 = "bbbbbbb";
    struct Case {
        const char* name;
        std::vector<std::string> before;
        int cursor;  // where typing filled the line; the word is b7, after the blank at 61
        std::vector<std::string> after;
        bool room;
        int focusedAfter, cursorAfter;
    };
    const std::vector<Case> cases = {
        {"the word moves to a line with room", {a60 + " " + b7, "next"}, 68,
         {a60 + " ", b7 + " next"}, true, 2, 7},
        {"typing before the word stays on the line", {a60 + " " + b7, "next"}, 10,
         {a60 + " ", b7 + " next"}, true, 1, 11},
        {"a next line without room gives up its last word first",
         {a60 + " " + b7, std::string(62, 'c') + " dddd"}, 68,
         {a60 + " ", b7, std::string(62, 'c') + " dddd"}, true, 2, 7},
        {"a move that fills the next line wraps that line in turn",
         {a60 + " " + b7, std::string(52, 'c') + " eeeeeee"}, 68,
         {a60 + " ", b7 + " " + std::string(52, 'c') + " ", "eeeeeee"}, true, 2, 7},
        {"no room down to line 14: the line loses its 68th character",
         std::vector<std::string>(14, a60 + " " + b7), 68,
         [&] {
             std::vector<std::string> v(14, a60 + " " + b7);
             v[0] = a60 + " bbbbbb";
             return v;
         }(),
         false, 1, 67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoLines lines = Lines(c.before);
        int focused = 1, cursor = c.cursor;
        EXPECT_EQ(addressbook::WrapMemoLines(lines, focused, 7, cursor), c.room);
        EXPECT_EQ(lines, Lines(c.after));
        EXPECT_EQ(focused, c.focusedAfter);
        EXPECT_EQ(cursor, c.cursorAfter);
    }
}

TEST(MemoEditor, LineKeys) {
    std::vector<std::string> full;
    for (int k = 1; k <= 14; ++k) full.push_back("line " + std::to_string(k));
    std::vector<std::string> thirteen(full.begin(), full.begin() + 13);
    // Ctrl-D on line 2 moves the lines below up; on line 14 it blanks line 14 only.
    {
        EditorRig rig;
        rig.writeMemos({Memo(0, 1, full)});
        rig.writeEntries({WithMemo(kAnna, 1)});
        for (int k = 0; k < 13; ++k) rig.backend->keys("Down");
        rig.backend->keys("Ctrl-D");
        for (int k = 0; k < 12; ++k) rig.backend->keys("Up");
        rig.backend->keys("Ctrl-D Ctrl-S");
        rig.Edit(1);
        std::vector<std::string> want = full;
        want.pop_back();
        want.erase(want.begin() + 1);
        EXPECT_EQ(rig.memos()[0].Lines, Lines(want));
    }
    // Ctrl-Y on line 13 with line 14 blank moves line 13 down; with line 14
    // taken it beeps and nothing moves.
    {
        EditorRig rig;
        rig.writeMemos({Memo(0, 1, thirteen)});
        rig.writeEntries({WithMemo(kAnna, 1)});
        for (int k = 0; k < 12; ++k) rig.backend->keys("Down");
        rig.backend->keys("Ctrl-Y Ctrl-Y Ctrl-S");
        rig.Edit(1);
        std::vector<std::string> want = thirteen;
        want[12] = "";
        want.push_back("line 13");
        EXPECT_EQ(rig.memos()[0].Lines, Lines(want));
        int beeps = 0;
        for (const platform::ToneRecord& t : rig.machine->toneLog())
            beeps += t.kind == platform::ToneRecord::Kind::Beep;
        EXPECT_EQ(beeps, 1);
    }
}

// A scrambled memo holds any byte. Looking at it, walking over it and
// saving it again keeps all 68 bytes of every line.
TEST(MemoEditor, ScrambledLinesSurviveByteForByte) {
    EditorRig rig;
    MemoLines scrambled;
    for (size_t k = 0; k < scrambled.size(); ++k) {
        std::string line(68, '\0');
        for (size_t j = 0; j < 68; ++j) line[j] = static_cast<char>((k * 68 + j * 37) % 256);
        line[67] = '\xFF';
        line[30] = ' ';  // a blank before a full last column
        scrambled[k] = line;
    }
    rig.writeMemos({{0, 1, scrambled}});
    rig.writeEntries({WithMemo(kAnna, 1)});
    rig.backend->keys("End Home Down End Right Right Down Down Enter Up");
    rig.backend->keys("Ctrl-S");
    rig.Edit(1);
    EXPECT_EQ(rig.memos()[0].Lines, scrambled);
}

TEST(MemoEditor, ScramblingTwiceWithThePasswordRestoresTheText) {
    EditorRig rig;
    const std::vector<std::string> text = {"Safe code 1234", "Safe code 1234"};
    rig.writeMemos({Memo(0, 1, text)});
    rig.writeEntries({WithMemo(kAnna, 1)});
    rig.backend->keys("Ctrl-V");
    rig.backend->text("Secret");
    std::string shown;
    rig.backend->When("Please enter password", [&] {
        rig.backend->When([&](const platform::Screen&) { return rig.Text(13, 14, 6) != "      "; },
                          [&] { shown = rig.Text(13, 14, 7); });
    });
    rig.backend->keys("Enter Ctrl-S");
    rig.Edit(1);
    EXPECT_EQ(shown.substr(0, 1), "*");  // the password shows as asterisks
    const MemoRecord once = rig.memos()[0];
    EXPECT_NE(once.Lines[0], Lines(text)[0]);
    EXPECT_EQ(once.Lines[0], once.Lines[1]);  // the key starts again on every line
    EXPECT_NE(once.Lines[2], std::string(68, ' '));  // trailing blanks are scrambled too
    rig.backend->keys("Ctrl-V");
    rig.backend->text("sECRET");
    rig.backend->keys("Enter Ctrl-S");
    rig.Edit(1);
    EXPECT_EQ(rig.memos()[0], Memo(0, 1, text));
    // Esc in the password dialog, or an empty password, changes nothing.
    rig.backend->keys("Ctrl-V Esc Ctrl-V Enter Ctrl-S");
    rig.Edit(1);
    EXPECT_EQ(rig.memos()[0], Memo(0, 1, text));
}

TEST(MemoEditor, EntryMovedByAnotherUserOpensNoEditor) {
    EditorRig rig;
    const std::string before = rig.read("NRVADRES.FIL"), memos = rig.read("NRVMEMO.FIL");
    AddressRecord shown = WithMemo(addresstest::Person("Karl", "Lee"), 1);
    rig.writeEntries({shown, kAnna});  // sorted meanwhile: Karl is record 1 now
    bool told = false;
    rig.backend->When("The file-pointer currently refers to", [&] {
        told = true;
        rig.backend->keys("Enter");
    });
    rig.Edit(2, shown);
    EXPECT_TRUE(told);
    EXPECT_EQ(rig.Dump().find("memo-field"), std::string::npos);
    EXPECT_EQ(rig.read("NRVMEMO.FIL"), memos);
}

// Another user changes Karl's Phone 1 while his memo is typed: the memo is
// saved, and the entry keeps the other user's change.
TEST(MemoEditor, AnotherUsersChangeOfAnotherFieldKeepsTheMemoTyped) {
    EditorRig rig;
    AddressRecord changed = WithMemo(addresstest::Person("Karl", "Lee"), 1);
    changed.SetText(addressbook::Phone1, "555 123");
    rig.backend->When("begin memo-field", [&] {
        rig.writeEntries({kAnna, changed});
        rig.backend->text("New");
        rig.backend->keys("Ctrl-S");
    });
    rig.Edit(2);
    EXPECT_EQ(rig.memos(), (std::vector<MemoRecord>{Memo(0, 1, {"Newl's memo", "second line"})}));
    EXPECT_EQ(rig.entry(2), changed);
    EXPECT_EQ(rig.current, changed);
    EXPECT_EQ(rig.machine->toneLog().size(), 0u);
}

// A short file, garbage, or a link past the end: the editor opens empty and
// writes nothing it was not asked to.
TEST(MemoEditor, BadMemoFilesOpenEmpty) {
    for (const std::string& bytes :
         {std::string(100, '\x7F'), std::string(), std::string(958 + 10, '\xEE')}) {
        EditorRig rig;
        rig.write("NRVMEMO.FIL", bytes);
        // Linked past the end, or to a record that is not in use.
        rig.writeEntries({WithMemo(kAnna, bytes.size() > 958 ? 1 : 5)});
        std::string line;
        rig.backend->When("begin memo-field", [&] {
            line = rig.Text(6, 6, 68);
            rig.backend->keys("Esc");
        });
        rig.Edit(1);
        EXPECT_EQ(line, std::string(68, ' '));
        EXPECT_EQ(rig.read("NRVMEMO.FIL"), bytes);
    }
}

// Read-only files are read: the memo shows, and leaving it unchanged writes
// nothing.
TEST(MemoEditor, ReadOnlyFilesShowTheMemo) {
    EditorRig rig;
    for (const char* name : {"NRVADRES.FIL", "NRVMEMO.FIL"})
        ASSERT_EQ(rig.machine->dos().setAttributes(name, platform::fileattr::ReadOnly), 0);
    const std::string memos = rig.read("NRVMEMO.FIL");
    std::string line;
    rig.backend->When("begin memo-field", [&] {
        line = rig.Text(6, 6, 11);
        rig.backend->keys("Esc");
    });
    rig.Edit(2);
    EXPECT_EQ(line, "Karl's memo");
    EXPECT_EQ(rig.read("NRVMEMO.FIL"), memos);
}

TEST(MemoEditor, MissingMemoFileIsCreatedOnlyOnOk) {
    for (bool ok : {false, true}) {
        EditorRig rig;
        std::remove(rig.host("NRVMEMO.FIL").c_str());
        rig.backend->When("NRVMEMO.FIL not found", [&] { rig.backend->keys(ok ? "Enter" : "Tab Enter"); });
        if (ok) rig.backend->When("begin memo-field", [&] { rig.backend->keys("Esc"); });
        rig.Edit(1);
        EXPECT_EQ(rig.exists("NRVMEMO.FIL"), ok);
        EXPECT_EQ(rig.backend->PendingWatches(), 0u);
    }
}

// A short-cut key ends the editor like Cancel&Exit and leaves its choice
// for the main loop.
TEST(MemoEditor, MenuChoiceEndsTheEditor) {
    EditorRig rig;
    core::BuildMainMenu(*rig.tk);
    rig.backend->keys("F2");
    rig.Edit(2);
    EXPECT_TRUE(rig.menuChosen);
    EXPECT_EQ(rig.memos()[0], Memo(0, 1, {"Karl's memo", "second line"}));
    EXPECT_EQ(rig.Dump().find("memo-field"), std::string::npos);
}

}  // namespace

namespace {

// Ctrl-X appends the memo's text block to the file named; Ctrl-P prints it.
TEST(MemoExport, TwoExportsAppendTwoBlocks) {
    EditorRig rig;
    rig.backend->keys("Ctrl-X Enter Ctrl-X Enter Esc");
    rig.Edit(2);
    const std::string file = rig.read("NRVMEMO.ASC");
    std::string block;
    EXPECT_EQ(file.size() % 2, 0u);
    block = file.substr(0, file.size() / 2);
    EXPECT_EQ(file, block + block);
    EXPECT_EQ(std::count(block.begin(), block.end(), '\n'), 24);
    EXPECT_NE(block.find("\r\nKarl Lee" + std::string(32, ' ') + "\r\nThursday March 05, 2026\r\n"),
              std::string::npos);
    EXPECT_EQ(block.substr(block.size() - 3), " \r\n");
}

// A block the disk cannot hold leaves the export file as it was: the
// error tones, and the name dialog again.
TEST(MemoExport, ABlockTheDiskCannotHoldLeavesTheFile) {
    for (const bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "appended to an earlier block" : "the first block of a new file");
        EditorRig rig;
        if (earlier) rig.write("NRVMEMO.ASC", "an earlier block\r\n");
        platform::DosTestSeam(rig.machine->dos()).setCapacity('C', rig.bytesUsed() + 100);
        rig.backend->keys("Ctrl-X Enter Esc Esc");
        rig.Edit(2);
        EXPECT_TRUE(rig.Toned(50));
        // The file as it was: a file this export made goes again.
        if (earlier)
            EXPECT_EQ(rig.read("NRVMEMO.ASC"), "an earlier block\r\n");
        else
            EXPECT_FALSE(testsupport::FileExists(rig.host("NRVMEMO.ASC")));
    }
}

// A symbolic link at the export file's name, to a file elsewhere or to
// nothing, is refused like a name that cannot be written (the error tones,
// the dialog again): nothing is appended through it, and no file is made
// where it points.
TEST(MemoExport, ALinkAtTheNameIsRefused) {
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "link to nothing" : "link to a file");
        EditorRig rig;
        testsupport::TempDir elsewhere;
        const std::string victim = elsewhere.file("victim");
        if (!dangling) testsupport::WriteFileBytes(victim, "precious\r\n");
        std::filesystem::create_symlink(victim, rig.host("NRVMEMO.ASC"));
        bool again = false;
        rig.backend->When([&](const platform::Screen&) { return rig.Toned(50); }, [&] {
            again = rig.Dump().find("Please issue name of export-file") != std::string::npos;
            rig.backend->keys("Esc Esc");
        });
        rig.backend->keys("Ctrl-X Enter");
        rig.Edit(2);
        EXPECT_TRUE(again);
        EXPECT_TRUE(std::filesystem::is_symlink(rig.host("NRVMEMO.ASC")));
        if (dangling)
            EXPECT_FALSE(testsupport::FileExists(victim));
        else
            EXPECT_EQ(testsupport::ReadFileBytes(victim), "precious\r\n");
    }
}

TEST(MemoExport, BlankMemoOwnFilesAndFailures) {
    EditorRig rig;
    // A blank memo: the notice, and no file.
    bool empty = false;
    rig.backend->When("nothing to export.", [&] {
        empty = true;
        rig.backend->keys("Enter Esc");
    });
    rig.backend->keys("Ctrl-X");
    rig.Edit(1);
    EXPECT_TRUE(empty);
    EXPECT_FALSE(rig.exists("NRVMEMO.ASC"));

    // The address file under another spelling is refused; a missing
    // directory gives the error tones and the dialog again; then a name
    // that works.
    const std::string addresses = rig.read("NRVADRES.FIL");
    bool refused = false;
    rig.backend->keys("Ctrl-X Ctrl-End");
    rig.backend->text("c:/nrvadres.fil");
    rig.backend->keys("Enter");
    rig.backend->When("is one of Norvane's own files.", [&] {
        refused = true;
        rig.backend->keys("Enter Home Ctrl-End");
        rig.backend->text("NODIR\\MEMO.TXT");
        rig.backend->keys("Enter");
        rig.backend->When([&](const platform::Screen&) { return rig.Toned(50) && rig.machine->toneLog().size() >= 4; },
                          [&] {
                              rig.backend->keys("Home Ctrl-End");
                              rig.backend->text("MEMO.TXT");
                              rig.backend->keys("Enter Esc");
                          });
    });
    rig.Edit(2);  // and no save question: naming the file is no change of the memo
    EXPECT_TRUE(refused);
    EXPECT_EQ(rig.read("NRVADRES.FIL"), addresses);
    EXPECT_NE(rig.read("MEMO.TXT").find("Karl's memo"), std::string::npos);
    EXPECT_FALSE(rig.exists("NODIR"));
}

TEST(MemoPrint, NotReadyReadyAndFailing) {
    {
        EditorRig rig;  // no printer set up
        bool told = false;
        rig.backend->When("Printer not ready !", [&] {
            told = true;
            rig.backend->keys("Enter Esc");
        });
        rig.backend->keys("Ctrl-P");
        rig.Edit(2);
        EXPECT_TRUE(told);
        EXPECT_TRUE(rig.Toned(100));
    }
    {
        testsupport::TempDir out;
        EditorRig rig(Env{{"NORVAN_PRINTER", out.file("lpt1")}});
        rig.backend->text("X");  // printed as edited, not as saved
        rig.backend->keys("Ctrl-P Esc Enter");  // Esc: the save question, "No"
        rig.Edit(2);
        const std::string printed = testsupport::ReadFileBytes(out.file("lpt1"));
        EXPECT_EQ(printed.substr(printed.size() - 3), "\x0C\r\n");
        EXPECT_NE(printed.find("\r\nXarl's memo"), std::string::npos);
        EXPECT_NE(printed.find("MEMO NORVANE 4.1\r\n\r\nKarl Lee"), std::string::npos);
    }
    {
        EditorRig rig(Env{{"NORVAN_PRINTER", "|false"}});
        rig.backend->keys("Ctrl-P");
        try {
            rig.Edit(2);
            ADD_FAILURE() << "a failed print went unnoticed";
        } catch (const platform::RuntimeFailure& e) {
            EXPECT_EQ(e.code(), platform::FAIL_DEVICE_IO);
        }
    }
}

}  // namespace
