// The address entry and change forms on the headless machine: entries
// typed through the form and found byte for byte in NRVADRES.FIL, the
// refusals, the ways out, and the change form writing only its record.

#include <gtest/gtest.h>

#include <filesystem>

#include "addressbook/address_forms.h"
#include "platform/runtime_failure.h"
#include "tests/addressbook/address_rig.h"
#include "tests/support/golden_screen.h"
#include "tests/support/table_cases.h"

namespace {

using namespace addressbook;
using addresstest::Entry;
using addresstest::Person;
using testsupport::TestCase;

// Each test starts from an address file that exists but is empty, queues keystrokes on the
// headless backend, and then calls Enter or Change, which runs the real form until those keys have
// ended it. Keys must therefore be queued before the call, or from a When callback that fires
// while the form is running. Results are read back from the file itself, so the checks cover what
// was stored and not what the form believes it stored.
struct FormRig : addresstest::Rig {
    // Writing an empty list creates a file without entries. Otherwise the entry form would first
    // ask whether to create one, and the queued keys would answer that question instead of filling
    // fields.
    FormRig() { writeEntries({}); }
    void Enter() { EnterAddresses(*book, "NRVADRES.FIL"); }
    // From field 2 to "Input OK" and press it.
    void SaveFromName() { backend->keys("Up Up Enter"); }
    // The number counts records from 1, so 2 is the second entry in the file. Callers put the
    // record to be shown in CurrentRecord first. The result is true when the form ended without
    // saving and false when it saved; the variable starts as true, so a false can only come from
    // the form.
    bool Change(int32_t number) {
        bool status = true;
        ChangeAddress(*book, "NRVADRES.FIL", number, status);
        return status;
    }
    // Searches the dump of the screen as it is now, so inside a callback it sees the box that is
    // open at that moment.
    bool Shown(const std::string& text) const { return Dump().find(text) != std::string::npos; }
};

TEST(AddressEntryFormTest, AllFourteenFieldsAsTyped) {
    FormRig rig;
    platform::HeadlessBackend& b = *rig.backend;
    // Field 1 with Insert on: "Mller", then the u-umlaut (code 129, the
    // chooser's second line) put in at position 1.
    b.keys("Ins");
    b.text("Mller");
    // Home and Right put the cursor behind the M, so with Insert on the new letter pushes "ller"
    // along. The first Enter picks the letter from the chooser, the second leaves field 1 for the
    // name.
    b.keys("Home Right Ctrl-A Down Enter Enter");
    // The five letters too many must be dropped and not run on into the next field, which is still
    // reached by the Enter at the start of the loop below.
    b.text(std::string(40, 'N'));  // Name takes 35
    const char* rest[] = {"c/o Office", "1 High Street", "123456789" /* zip takes 7 */,
                          "Springfield", "Xmas", "2 Low Road", "98765", "Shelbyville",
                          "555-0100", "555-0101", "555-0199", "TX 4242"};
    // Enter comes before the text because the focus is still on field 2 here. The twelve texts so
    // land in fields 3 to 14, in the order of the form.
    for (const char* t : rest) {
        b.keys("Enter");
        b.text(t);
    }
    b.keys("Enter Enter");  // field 14, then "Input OK"
    // A save does not end the form: it comes back empty for the next entry, so a last key is
    // needed to leave it.
    b.keys("Esc");          // the new, empty form
    rig.Enter();

    AddressRecord want;
    want.SetText(FirstName, "M\x81ller");
    want.SetText(Name, std::string(35, 'N'));
    want.SetText(AttentionOf, "c/o Office");
    want.SetText(MailAddress, "1 High Street");
    // Nine digits were typed and the first seven are kept.
    want.SetText(MailZipCode, "1234567");
    want.SetText(MailCity, "Springfield");
    want.SetText(MailList, "Xmas");
    want.SetText(HomeAddress, "2 Low Road");
    want.SetText(HomeZipCode, "98765");
    want.SetText(HomeCity, "Shelbyville");
    want.SetText(Phone1, "555-0100");
    want.SetText(Phone2, "555-0101");
    want.SetText(Fax, "555-0199");
    want.SetText(Telex, "TX 4242");
    // Comparing the whole file with the bytes of one record also proves its length: nothing stands
    // before or after the entry, and leaving the second, empty form added nothing.
    EXPECT_EQ(rig.read(), want.ToBytes());
}

TEST(AddressEntryFormTest, TheFormAsTheUserSeesIt) {
    FormRig rig;
    // The window's colours, the focused field, and the painted strips of the others.
    const testsupport::AttrLegend legend{{'w', 0x9F}, {'f', 0xF0}, {'s', 0x70}};
    // The first step has no keys, so its check sees the form just as it opens. Esc comes as a step
    // of its own, after the screen has been compared.
    rig.Play({{"", [&] {
                   EXPECT_TRUE(testsupport::ScreenShows(
                       rig.machine->screen(), 4, 13,
                       {
                           "=────────────────── Input addresses ──────Insert= Off─┐",
                           "│ FirstName    :                                      │",
                           "│ Name         :                                      │",
                           "│ Attention of :                                      │",
                           "│ MailAddress  :                                      │",
                           "│ ZipCode      :                                      │",
                           "│ City         :                                      │",
                           "│ MailList     :                                      │",
                           "├─────────────────────────────────────────────────────┤",
                           "│ HomeAddress  :                                      │",
                           "│ ZipCode      :                                      │",
                           "│ City         :                                      │",
                           "│ Phone 1      :                                      │",
                           "│ Phone 2      :                                      │",
                           "│ FAX          :                                      │",
                           "│ TELEX        :                                      │",
                           "├─────────────────────────────────────────────────────┤",
                           "│     < Input OK >   < Stop >     Control-A = ëö etc  │",
                           "└─────────────────────────────────────────────────────┘",
                       }));
                   // These rows start one below the top frame line, so the first is FirstName,
                   // which has the focus. The eighth is the dividing line and has no strip. The
                   // eleventh and last is the home city on screen row 15.
                   EXPECT_TRUE(testsupport::ScreenColours(
                       rig.machine->screen(), 5, 13,
                       {
                           "wwwwwwwwwwwwwwwwwffffffffffffffffffffffffffffffffffffww",
                           "wwwwwwwwwwwwwwwwwssssssssssssssssssssssssssssssssssssww",
                           "wwwwwwwwwwwwwwwwwssssssssssssssssssssssssssssssssssssww",
                           "wwwwwwwwwwwwwwwwwssssssssssssssssssssssssssssssssssssww",
                           "wwwwwwwwwwwwwwwwwsssssssswwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
                           "wwwwwwwwwwwwwwwwwssssssssssssssssssssswwwwwwwwwwwwwwwww",
                           "wwwwwwwwwwwwwwwwwssssssssssssssssssssswwwwwwwwwwwwwwwww",
                           "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
                           "wwwwwwwwwwwwwwwwwssssssssssssssssssssssssssssssssssssww",
                           "wwwwwwwwwwwwwwwwwsssssssswwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
                           "wwwwwwwwwwwwwwwwwssssssssssssssssssssswwwwwwwwwwwwwwwww",
                       },
                       legend));
               }},
              {"Esc", nullptr}});
    rig.Enter();
    // The expectations above sit in callbacks and would pass unnoticed if they never ran, so the
    // test also asks whether the steps were played.
    EXPECT_TRUE(rig.Played());
    EXPECT_EQ(rig.read(), "");
}

TEST(AddressEntryFormTest, TheInsertIndicatorFollowsIns) {
    FormRig rig;
    // On the top frame line at window column 42: screen row 4, column 55.
    rig.Play({{"", [&] { EXPECT_EQ(rig.Text(4, 55, 11), "Insert= Off"); }},
              {"Ins", [&] { EXPECT_EQ(rig.Text(4, 55, 11), "Insert= On "); }},
              {"Ins", [&] { EXPECT_EQ(rig.Text(4, 55, 11), "Insert= Off"); }},
              {"Esc", nullptr}});
    rig.Enter();
    EXPECT_TRUE(rig.Played());
}

TEST(AddressEntryFormTest, EntriesAppendAfterWhatOthersAddedMeanwhile) {
    FormRig rig;
    const AddressRecord mine = Entry({{Name, "Old"}}, -1, 4);
    const AddressRecord theirs = Person("Zoe", "Other");
    // The file grows from one entry to two with the first save, and the watch below then makes it
    // three. From there it goes to four and five, so the count is two only once and the other
    // user's entry is added once.
    rig.writeEntries({mine});
    // After the first save another user appends an entry.
    rig.backend->When([&](const platform::Screen&) { return rig.entries().size() == 2; },
                      [&] { rig.writeEntries({mine, Person("", "First"), theirs}); });
    // The form comes back with the focus on field 1 after a save, so the same keys work in each
    // round: Enter to the name, the text, then up to the button.
    for (const char* name : {"First", "Second", "Third"}) {
        rig.backend->keys("Enter");
        rig.backend->text(name);
        rig.SaveFromName();
    }
    rig.backend->keys("Esc");
    rig.Enter();
    // "Second" has to land in place 4. A form that relied on the count after its own first save
    // would write it to place 3, over the other user's entry.
    EXPECT_EQ(rig.read(), addresstest::Bytes({mine, Person("", "First"), theirs,
                                              Person("", "Second"), Person("", "Third")}));
}

TEST(AddressEntryFormTest, ABlankNameIsRefusedAndTheTextsStay) {
    FormRig rig;
    platform::HeadlessBackend& b = *rig.backend;
    b.text("Ann");
    b.keys("Enter Space Space");  // a name of blanks only
    // This save brings up the refusal. The keys that answer it are queued by the callback, once
    // the message is on the screen.
    rig.SaveFromName();
    bool refused = false;
    rig.backend->When("You should enter a name", [&] {
        refused = true;
        // Checked while the message is still open: the refused entry must not have reached the
        // file even for a moment.
        EXPECT_TRUE(rig.entries().empty());
        b.keys("Enter");
        // The focus is on the name field, the first name as typed.
        b.keys("Home Ctrl-End");
        // Home and Ctrl-End have emptied the field, so the two blanks do not end up in the saved
        // name.
        b.text("Lee");
        rig.SaveFromName();
        b.keys("Esc");
    });
    rig.Enter();
    EXPECT_TRUE(refused);
    // "Ann" was typed only once, before the refusal, so finding it here shows that the form kept
    // its texts.
    EXPECT_EQ(rig.read(), Person("Ann", "Lee").ToBytes());
}

TEST(AddressEntryFormTest, FocusMovesAndWaysOut) {
    // The keys typed after the name "Lee" in field 2: the first name saved
    // ("-" for nothing saved).
    const TestCase<std::string, std::string> cases[] = {
        {"Up Up Enter", ""},             // Up on field 1 focuses "Input OK"
        {"Up Up Tab Enter", "-"},        // Tab on "Input OK" focuses "Stop"
        {"Up Up Tab Tab Enter", ""},     // and again "Input OK"
        {"Up Up Down X Up Enter", "X"},  // Down on a button focuses field 1
        {"Enter Enter Esc", "-"},        // Esc with texts typed
    };
    // Each case gets a rig of its own, so an entry saved by one row cannot be taken for the result
    // of the next.
    testsupport::ForEachCase(cases, [](const std::string& keys, const std::string& first) {
        FormRig rig;
        rig.backend->keys("Enter");
        rig.backend->text("Lee");
        rig.backend->keys(keys);
        // After a save this leaves the new, empty form. In the rows that end with "Stop" or Esc
        // the form is already over by then.
        rig.backend->keys("Esc");
        rig.Enter();
        // An empty first name still means a stored record for "Lee", while "-" means a file
        // without any bytes. The marker keeps these two outcomes apart.
        EXPECT_EQ(rig.read(), first == "-" ? "" : Person(first, "Lee").ToBytes());
    });
}

TEST(AddressEntryFormTest, MissingAndReadOnlyFiles) {
    {
        FormRig rig;
        // The rig has just created the file, so it must be taken away again to get the question
        // about a new one.
        std::filesystem::remove(rig.host("NRVADRES.FIL"));
        bool asked = false;
        rig.backend->When("OK to create new one ?", [&] {
            asked = true;
            rig.backend->keys("Tab Enter");  // "Not OK"
        });
        rig.Enter();
        EXPECT_TRUE(asked);
        EXPECT_FALSE(rig.exists("NRVADRES.FIL"));
    }
    {
        FormRig rig;
        std::filesystem::remove(rig.host("NRVADRES.FIL"));
        rig.backend->When("OK to create new one ?", [&] {
            rig.backend->keys("Enter");
            // The Enter before this one accepts the new file; this one moves from the first name
            // to the name in the form that follows.
            rig.backend->keys("Enter");
            rig.backend->text("New");
            rig.SaveFromName();
            rig.backend->keys("Esc");
        });
        rig.Enter();
        EXPECT_EQ(rig.read(), Person("", "New").ToBytes());
    }
    {
        FormRig rig;
        rig.writeEntries({Person("Ann", "Lee")});
        // The entry is written before the attribute is set, while the file can still be written.
        // ASSERT ends the test here if the attribute fails, since the checks below would then say
        // nothing about a read-only file.
        ASSERT_EQ(rig.dos().setAttributes("NRVADRES.FIL", platform::fileattr::ReadOnly), 0);
        bool noticed = false;
        rig.backend->When("The Norvane data-file is Read-only!", [&] {
            noticed = true;
            rig.backend->keys("Enter");
        });
        rig.Enter();
        EXPECT_TRUE(noticed);
        EXPECT_FALSE(rig.Shown("Input addresses"));
        EXPECT_EQ(rig.read(), Person("Ann", "Lee").ToBytes());
    }
}

TEST(AddressEntryFormTest, NoEntryPastTheSixteenBitCount) {
    constexpr int64_t len = ADDRESS_RECORD_LENGTH;
    // The box names what the file holds, also when one made elsewhere holds more.
    for (const int64_t count : {int64_t(ADDRESS_ENTRY_LIMIT), int64_t(262044)}) {
        FormRig rig;
        // Growing the file gives it the length of that many records without writing them one by
        // one. The 64-bit type keeps the product exact for the larger count.
        std::filesystem::resize_file(rig.host("NRVADRES.FIL"), uint64_t(count * len));
        bool refused = false;
        rig.backend->When("the most it can hold", [&] {
            // The full number must appear in the box. Cut to sixteen bits, 262044 would read
            // 65436, because 3 times 65536 is lost, and the text would not match.
            refused = rig.Shown("The address-file holds " + std::to_string(count) + " entries,");
            rig.backend->keys("Enter");
        });
        rig.Enter();
        EXPECT_TRUE(refused) << count;
        EXPECT_EQ(std::filesystem::file_size(rig.host("NRVADRES.FIL")), uint64_t(count * len));
    }
    {
        // One place is left when the form opens; another user takes it.
        FormRig rig;
        // One record below the limit, so the form still opens. The check made at opening is then
        // not enough, and the count must be taken again when the entry is saved.
        std::filesystem::resize_file(rig.host("NRVADRES.FIL"), (ADDRESS_ENTRY_LIMIT - 1) * len);
        rig.backend->When("Input addresses", [&] {
            std::filesystem::resize_file(rig.host("NRVADRES.FIL"), ADDRESS_ENTRY_LIMIT * len);
            rig.backend->keys("Enter");
            rig.backend->text("Lee");
            rig.SaveFromName();
        });
        rig.backend->When("the most it can hold", [&] { rig.backend->keys("Enter"); });
        rig.Enter();
        EXPECT_EQ(std::filesystem::file_size(rig.host("NRVADRES.FIL")), ADDRESS_ENTRY_LIMIT * len);
        // Both watches have fired, so the form did open and the refusal did appear. The file size
        // alone would also be right if nothing had been typed.
        EXPECT_EQ(rig.backend->PendingWatches(), 0u);
    }
}

TEST(AddressChangeFormTest, WritesOnlyItsRecordAndKeepsTheMemoLink) {
    FormRig rig;
    const AddressRecord a = Person("Ann", "Lee"), c = Person("Cy", "Fox");
    const AddressRecord b = Entry({{FirstName, "Bob"}, {Name, "Cox"}, {MailCity, "Oslo"}}, -1, 9);
    rig.writeEntries({a, b, c});
    // The form shows and edits the record held here, so it must match entry 2 of the file before
    // the call.
    rig.book->data.CurrentRecord = b;
    // The name cleared, the city changed; the change form tests no field.
    rig.backend->keys("Enter Home Ctrl-End Down Down Down Down Home Ctrl-End");
    rig.backend->text("Rome");
    // The city is field 6: five times Up leads to field 1 and the sixth to "Input OK".
    rig.backend->keys("Up Up Up Up Up Up Enter");
    EXPECT_FALSE(rig.Change(2));
    // The cleared name is stored as empty, and the 9 that was in the record before the change is
    // still there.
    AddressRecord want = Entry({{FirstName, "Bob"}, {MailCity, "Rome"}}, -1, 9);
    EXPECT_EQ(rig.read(), addresstest::Bytes({a, want, c}));
    // The record in memory must follow the file, or whoever uses it next would work with the old
    // name and city.
    EXPECT_EQ(rig.book->data.CurrentRecord, want);
}

TEST(AddressChangeFormTest, OkUnchangedStopAndEsc) {
    const AddressRecord a = Person("Ann", "Lee"), b = Entry({{Name, "Cox"}}, -1, 2);
    // The keys and whether the form ends without saving.
    const TestCase<std::string, bool> cases[] = {
        {"Up Enter", false}, {"Up Tab Enter", true}, {"X Esc", true}};
    testsupport::ForEachCase(cases, [&](const std::string& keys, bool status) {
        FormRig rig;
        rig.writeEntries({a, b});
        rig.book->data.CurrentRecord = b;
        rig.backend->keys(keys);
        // OK without changes counts as a save and gives false, although the file keeps the same
        // bytes. With "X Esc" the typed letter is dropped.
        EXPECT_EQ(rig.Change(2), status);
        EXPECT_EQ(rig.read(), addresstest::Bytes({a, b}));
    });
}

TEST(AddressChangeFormTest, FieldsLeftAsShownKeepEveryByte) {
    FormRig rig;
    // Zero and control bytes in a name: the field shows it up to the zero byte.
    const AddressRecord odd = Entry({{FirstName, "Ann"}, {Name, std::string("Le\0e\x07\x1b", 6)}});
    rig.writeEntries({odd});
    rig.book->data.CurrentRecord = odd;
    rig.backend->keys("Enter Enter Enter Enter Enter");  // on to the mailing city
    rig.backend->text("Rome");
    rig.backend->keys("Up Up Up Up Up Up Enter");
    EXPECT_FALSE(rig.Change(1));
    // Only the city may differ. Storing the name from its field would keep "Le" and lose the four
    // bytes from the zero on.
    AddressRecord want = odd;
    want.SetText(MailCity, "Rome");
    EXPECT_EQ(rig.read(), want.ToBytes());
}

TEST(AddressChangeFormTest, AnEntryMovedByAnotherUserIsNotOverwritten) {
    FormRig rig;
    const AddressRecord ann = Person("Ann", "Lee"), bob = Person("Bob", "Cox");
    rig.writeEntries({ann, bob});
    rig.book->data.CurrentRecord = ann;  // shown as record 1
    // The swap happens after the form has opened with Ann and before OK is pressed, so record 1
    // holds Bob by the time the form wants to write.
    rig.backend->When("Make changes and press OK", [&] {
        rig.writeEntries({bob, ann});  // another user sorted the file
        rig.backend->text("Changed");
        rig.backend->keys("Up Enter");
    });
    bool told = false;
    rig.backend->When("a wrong record. Nothing changed.", [&] {
        told = true;
        rig.backend->keys("Enter");
    });
    // The refusal ends the form as not saved, so the caller gets the same status as after "Stop"
    // or Esc.
    EXPECT_TRUE(rig.Change(1));
    EXPECT_TRUE(told);
    // Both records are intact and in the other user's order: the typed text went neither over Bob
    // in place 1 nor after Ann to place 2.
    EXPECT_EQ(rig.read(), addresstest::Bytes({bob, ann}));
    // The entry there now is what the browser goes on with.
    EXPECT_EQ(rig.book->data.CurrentRecord, bob);
}

}  // namespace
