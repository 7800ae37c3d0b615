// The diary entry form.

#include "diary/entry_form.h"

#include <array>

#include "core/config.h"
#include "core/dates.h"
#include "core/device_services.h"
#include "core/file_services.h"
#include "core/help_screens.h"
#include "core/shared_dialogs.h"
#include "diary/alarm_handoff.h"
#include "diary/diary_checks.h"
#include "diary/diary_file.h"
#include "diary/diary_rewrite.h"
#include "diary/edit_box_loop.h"
#include "diary/report_window.h"
#include "platform/file.h"
#include "toolkit/toolkit.h"

namespace diary {

namespace {

// Lets the user add records to the diary file, one after another, until they stop or pick a menu.
// Run opens the file and draws the window, then alternates between waiting for events and checking
// the entry; an entry that is confirmed is appended and a fresh form is drawn. The focus is held
// in field_ and button_, one of which is 0, and the handlers move it while the flags leave_,
// stopped_ and menuChosen_ tell Run why a wait ended. Sorting is put off until the form is left,
// so it happens once for all the entries saved.
constexpr int kItemChoices = 7;
constexpr int kPinboardChoice = 2;
constexpr int kHintRow = 14, kNoteRow = 15, kAlarmMessageRow = 10, kAlarmMessageColumn = 29;
const std::string kNoAlarmTemplate = "hh:mm";
const std::string kPinboardItem = "Pinboard";
const std::string kPermanent = "Permanent";

// Indexed by field_, so the order must follow the field ids: name, item, date, frequency, alarm.
// Entry 0 is the empty hint for when a button has the focus.
const std::array<const char*, 6> kHints = {
    "",
    "Name the message that will be reported",
    "Choose an item or enter a new one",
    "Enter the date of the event",
    "Choose either Once or Yearly",
    "Entering a time envokes the alarm-function",
};

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Pads with zeros on the left, so 85 becomes "0085". The size test keeps the unsigned subtraction
// from wrapping for years of more than four digits.
std::string FourDigitYear(int year) {
    std::string y = std::to_string(year);
    return std::string(y.size() < 4 ? 4 - y.size() : 0, '0') + y;
}

// Good for one Run: stopped_, menuChosen_ and saved_ are set but never reset.
class EntryForm {
public:
    // The paths, the services and the help callback are kept as references, so they must outlive
    // the form.
    EntryForm(toolkit::Toolkit& tk, DiaryServices& s, const std::string& diaryPath,
              const std::string& configPath, const InputHelp& help)
        : tk_(tk), s_(s), diaryPath_(diaryPath), configPath_(configPath), help_(help) {}

    void Run(bool diaryReadOnly, int16_t& status);

private:
    // ---- Opening, building, leaving ----
    bool Open(bool diaryReadOnly, int16_t& status);
    void ReadChoices();
    void Build();
    void Leave(int16_t& status);

    // ---- The event wait ----
    void WaitForEvents();
    void ActOnEvent(int code);
    void ActOnButton(int id);
    void ActOnEnter();
    void ActOnUp();
    void ActOnDown();
    void ActOnControlA();
    void RunHelpChooser();
    void StepItemChoice();
    void ToggleFrequency();
    void FillPinboardFields();

    // ---- Checks and saving ----
    bool CheckAndConfirm();
    bool AlarmTextPasses(std::string alarm);
    void Save();

    // ---- Small helpers ----
    bool IsPinboardEntry() const {
        // Looks at the field's text and not at itemIndex_, so a typed item counts too. "Pinboard"
        // may stand anywhere in it, with the same capitals.
        return FieldText(ENTRY_ITEM_FIELD).find(kPinboardItem) != std::string::npos;
    }
    std::string FieldText(int id) const { return tk_.controls.GetEditFieldText(id); }
    void SetFieldText(int id, const std::string& text) { core::StoreFieldText(tk_, id, text); }
    void At(int row, int column, const std::string& text);
    void FocusField(int field) {
        field_ = field;
        button_ = 0;
    }
    void FocusButton(int button) {
        field_ = 0;
        button_ = button;
    }
    // The text is kept in hintMessage_ as well as painted, because WaitForEvents blanks the hint
    // line before its first event and would wipe it otherwise.
    void RefuseOnHint(const std::string& text, int field) {
        hintMessage_ = text;
        At(kHintRow, 2, Blanks(50));
        At(kHintRow, 2, text);
        FocusField(field);
    }
    void RefuseAlarm(const std::string& text) {
        s_.ui.PlayErrorTones();
        At(kAlarmMessageRow, kAlarmMessageColumn, text);
        FocusField(ENTRY_ALARM_FIELD);
    }
    void WriteInsertIndicator() { diary::WriteInsertIndicator(tk_); }

    toolkit::Toolkit& tk_;
    DiaryServices& s_;
    const std::string& diaryPath_;
    const std::string& configPath_;
    const InputHelp& help_;

    // Slot 0 stays empty so that a choice number is its own index.
    std::array<std::string, kItemChoices + 1> items_{};  // choices 1 to 7
    // "Once" is 1 and "Yearly" is 2, so 3 minus the index switches between them.
    std::array<std::string, 3> frequencies_{"", "Once", "Yearly"};
    // Starting on the last choice makes the first step land on choice 1: 7 % 7 + 1 = 1.
    int itemIndex_ = kItemChoices;
    int frequencyIndex_ = 2;
    int field_ = ENTRY_NAME_FIELD;
    int button_ = 0;
    int cursor_ = 0;
    bool leave_ = false;
    bool stopped_ = false;
    bool menuChosen_ = false;
    bool saved_ = false;
    // Tells CheckAlarmOnDay how many records to take into account, so it must follow each append.
    int64_t recordCount_ = 0;
    int handle_ = 0;
    // Stays open from Open until Leave, across all the entries saved in between.
    platform::File diary_;
    // A refusal shown on the hint line stays there until the next event.
    std::string hintMessage_;

    // The event under check.
    std::string name_, item_, date_, alarm_, frequencyCode_;
    int32_t dayNumber_ = 0;
};

// Only paints on the window. The text a field holds is changed through SetFieldText, which is why
// some callers do both.
void EntryForm::At(int row, int column, const std::string& text) {
    tk_.window.SetWindowCursor(row, column);
    tk_.window.WriteInWindow(toolkit::TextMode::PlainLine, text);
}

// ---- Opening, building, leaving ----

bool EntryForm::Open(bool diaryReadOnly, int16_t& status) {
    platform::Dos& dos = s_.machine.dos();
    // Any answer but 1 gives up before a window is drawn and leaves status as it came. Answer 1
    // sets STATUS_DONE at once, even if no entry is saved later.
    if (core::CountMatchingFiles(dos, diaryPath_) == 0) {
        int answer = 0;
        core::AskCreateMissingFile(tk_, diaryPath_, answer);
        if (answer != 1) return false;
        status = core::STATUS_DONE;
    }
    CheckDiaryLayout(dos, diaryPath_, status);
    // The old layout code stays in status for the caller to act on.
    if (status == core::STATUS_OLD_DIARY_LAYOUT) return false;
    // Tested before the file is opened for the form, so a read-only diary only gets the notice.
    if (diaryReadOnly) {
        const BoxRequest box{.Area = {9, 20, 15, 60},
                             .Colours = BoxColours::WhiteOnRed,
                             .Text = " The Norvane data-file has a| read-only status.||"
                                     " Nothing can be added!|",
                             .Buttons = {"OK"}};
        s_.ui.PlayErrorTones();
        s_.ui.ShowMessageBox(box);
        return false;
    }
    // Denying writes to other openers keeps recordCount_ correct while the form is on the screen.
    diary_ = platform::File::OpenOrCreate(dos, diaryPath_, platform::Share::DenyWrite);
    recordCount_ = diary_.recordCount(DIARY_RECORD_LENGTH);
    // A diary exactly at the limit is full already. The file is closed here because Run skips
    // Leave when Open fails.
    if (recordCount_ >= DIARY_RECORD_LIMIT) {
        diary_.close();
        ShowDiaryFullMessage(s_);
        return false;
    }
    ReadChoices();
    // The machine's flag and the toolkit's InsertMode are set together so that the two start in
    // step.
    core::ControlInsertFlag(s_.machine, 0);
    tk_.shared.InsertMode = false;
    return true;
}

// Also puts the two choice indexes back to their starting values. Build shows "Yearly" and an
// empty item, so it must come after this for the indexes to match the fields.
void EntryForm::ReadChoices() {
    platform::File cfg =
        platform::File::OpenOrCreate(s_.machine.dos(), configPath_, platform::Share::Compat);
    const core::ConfigRecord record =
        core::ConfigRecord::FromBytes(cfg.readRecord(1, core::CONFIG_RECORD_LENGTH));
    cfg.close();
    // Choice 2 is always "Pinboard", whatever the configuration record holds in that place.
    for (int i = 1; i <= kItemChoices; ++i)
        items_[static_cast<size_t>(i)] = i == kPinboardChoice ? kPinboardItem : record.ItemName(i);
    itemIndex_ = kItemChoices;
    frequencyIndex_ = 2;
}

// Draws the whole form under a newly found handle. It runs at the start and again after each save,
// so everything set here is what the next entry begins with.
void EntryForm::Build() {
    toolkit::Window& w = tk_.window;
    handle_ = w.FindFreeWindowHandle();
    w.PushWindow(handle_, toolkit::Rect{5, 15, 21, 66}, w.StandardColours(), 15,
                 toolkit::kPlainWindow, toolkit::FrameKind::Single, "Entry");
    w.DrawWindowRule(16);
    At(2, 2, "Name     :");
    At(5, 2, "Item     :");
    At(8, 2, "Date     :");
    At(11, 2, "Frequency:");
    At(5, 45, "=Search");
    At(8, 45, "=Swap  ");
    At(11, 45, "=Toggle");
    w.DrawInnerFrame(1, 14, 3, 47);
    w.DrawInnerFrame(4, 14, 6, 36);
    w.DrawInnerFrame(7, 14, 9, 26);
    w.DrawInnerFrame(7, 27, 9, 36);
    w.DrawInnerFrame(10, 14, 12, 25);

    const int16_t dateFormat = tk_.shared.DateFormat;
    std::string date;
    // A day picked in the calendar fills the date. The pick is cleared only in Leave, so further
    // entries in the same form start with that day again.
    if (tk_.shared.CalendarPickedDay > 1) {
        const core::Date picked = core::DayNumberToDate(tk_.shared.CalendarPickedDay);
        date = DayMonthText(picked.day, picked.month, dateFormat) + "/" + FourDigitYear(picked.year);
    } else {
        // Without a pick only the year is filled in: format -1 gives "dd/mm/" followed by this
        // year, any other gives "mm/dd/".
        const int16_t year = core::GetToday(s_.machine.clock()).year;
        date = std::string(dateFormat == -1 ? "dd/mm/" : "mm/dd/") + FourDigitYear(year);
    }
    toolkit::Controls& c = tk_.controls;
    using toolkit::FieldPlace;
    c.AddEditField(ENTRY_NAME_FIELD, Blanks(30), FieldPlace{2, 15, 31, 30});
    c.AddEditField(ENTRY_ITEM_FIELD, Blanks(2), FieldPlace{5, 15, 21, 20});
    c.AddEditField(ENTRY_DATE_FIELD, date, FieldPlace{8, 15, 11, 10});
    c.AddEditField(ENTRY_FREQUENCY_FIELD, "Yearly", FieldPlace{11, 15, 10, 9});
    // The template doubles as "no alarm": CheckAndConfirm compares the field with it and stores
    // NO_ALARM instead.
    c.AddEditField(ENTRY_ALARM_FIELD, kNoAlarmTemplate, FieldPlace{8, 29, 6, 5});

    using toolkit::ButtonKind;
    using toolkit::Rect;
    c.AddButton(ENTRY_OK_BUTTON, 1, "Input OK", Rect{17, 6, 17, 17}, ButtonKind::Command);
    c.AddButton(ENTRY_HELP_BUTTON, 1, "Help", Rect{17, 23, 17, 30}, ButtonKind::Command);
    c.AddButton(ENTRY_STOP_BUTTON, 1, "Stop", Rect{17, 35, 17, 42}, ButtonKind::Command);
    // The three "TAB" buttons never get the focus through button_; at the keyboard, the Tab key in
    // the field beside them does their work.
    c.AddButton(ENTRY_SEARCH_BUTTON, 2, "TAB", Rect{5, 38, 5, 44}, ButtonKind::Command);
    c.AddButton(ENTRY_SWAP_BUTTON, 2, "TAB", Rect{8, 38, 8, 44}, ButtonKind::Command);
    c.AddButton(ENTRY_TOGGLE_BUTTON, 2, "TAB", Rect{11, 38, 11, 44}, ButtonKind::Command);
    FocusField(ENTRY_NAME_FIELD);
    cursor_ = 0;
}

// The diary is closed before the sort, so the handle that denies writing is gone when
// SortDiaryFile works on the path. With nothing saved, status keeps what Open left in it.
void EntryForm::Leave(int16_t& status) {
    diary_.close();
    if (saved_) {
        status = core::STATUS_DONE;
        SortDiaryFile(s_, diaryPath_);
    }
    tk_.shared.CalendarPickedDay = 0;
}

// When Open fails there is no window and no open file left, so Leave is not needed.
void EntryForm::Run(bool diaryReadOnly, int16_t& status) {
    if (!Open(diaryReadOnly, status)) return;
    Build();
    for (;;) {
        WaitForEvents();
        // On a menu choice ActOnEvent has called PopWindow already; only the stop path still has
        // to close the form here.
        if (menuChosen_) break;
        if (stopped_) {
            tk_.window.PopWindow(handle_);
            break;
        }
        // After a refusal or "Make Changes" the loop simply waits again, with the fields as the
        // user left them.
        if (CheckAndConfirm()) Save();
    }
    Leave(status);
}

// ---- The event wait ----

void EntryForm::WaitForEvents() {
    leave_ = false;
    while (!leave_) {
        // The pinboard note is left standing while choice 2 is selected; for other choices the row
        // is blanked before each event.
        if (itemIndex_ != kPinboardChoice) At(kNoteRow, 2, Blanks(50));
        At(kHintRow, 2, Blanks(50));
        At(kHintRow, 2, hintMessage_.empty() ? kHints[static_cast<size_t>(field_)] : hintMessage_);
        // Cleared after one showing, so the field's normal hint returns with the next event.
        hintMessage_.clear();
        WriteInsertIndicator();

        int mode = 0;
        tk_.events.RunWindowEvents(button_, field_, cursor_, mode);
        // The user may have changed the item away from "Pinboard" during the event. The values
        // that only a pinboard entry may carry are then replaced, before the event is acted on:
        // "Permanent" by "Once" and the marker by "../../" with this year.
        if (!IsPinboardEntry()) {
            if (FieldText(ENTRY_FREQUENCY_FIELD).find(kPermanent) != std::string::npos)
                SetFieldText(ENTRY_FREQUENCY_FIELD, "Once");
            if (FieldText(ENTRY_DATE_FIELD).find(PINBOARD_MARKER) != std::string::npos) {
                const int16_t year = core::GetToday(s_.machine.clock()).year;
                SetFieldText(ENTRY_DATE_FIELD, "../../" + FourDigitYear(year));
            }
        }
        // Argument 0 fetches the kind of event; the handlers fetch its detail, such as the button
        // id, with a second call.
        ActOnEvent(tk_.events.TakeDialogEvent(0));
    }
}

void EntryForm::ActOnEvent(int code) {
    using namespace toolkit;
    switch (code) {
    case EVENT_BUTTON:
        ActOnButton(tk_.events.TakeDialogEvent(kTakeButton));
        break;
    case EVENT_EDIT_FIELD: {
        const int clicked = tk_.events.TakeDialogEvent(kTakeEditField);
        const bool pinboard = IsPinboardEntry();
        // In a pinboard entry the focus follows a click only from the name or item field, or to
        // one of those two. From elsewhere, a click on date, frequency or alarm fills in the fixed
        // values and goes to "Input OK".
        if (pinboard && (field_ == ENTRY_NAME_FIELD || field_ == ENTRY_ITEM_FIELD))
            FocusField(clicked);
        else if (pinboard && clicked >= ENTRY_DATE_FIELD)
            FillPinboardFields();
        else
            FocusField(clicked);
        break;
    }
    case EVENT_OTHER_WINDOW:
        tk_.window.RaiseWindow(tk_.events.TakeDialogEvent(kTakeOtherWindow));
        break;
    case EVENT_ENTER:
        ActOnEnter();
        break;
    case EVENT_TAB:
    case EVENT_BACK_TAB:
        // Tab does not walk through the fields. It steps the item choice, switches between date
        // and alarm, or flips the frequency; back-tab does the same in the same direction, and
        // elsewhere neither does anything.
        if (field_ == ENTRY_ITEM_FIELD) {
            StepItemChoice();
            At(5, 15, items_[static_cast<size_t>(itemIndex_)]);
        } else if (field_ == ENTRY_DATE_FIELD) {
            FocusField(ENTRY_ALARM_FIELD);
        } else if (field_ == ENTRY_ALARM_FIELD) {
            FocusField(ENTRY_DATE_FIELD);
        } else if (field_ == ENTRY_FREQUENCY_FIELD) {
            frequencyIndex_ = 3 - frequencyIndex_;
            SetFieldText(ENTRY_FREQUENCY_FIELD, frequencies_[static_cast<size_t>(frequencyIndex_)]);
            At(11, 15, frequencies_[static_cast<size_t>(frequencyIndex_)]);
        }
        break;
    case EVENT_ESCAPE:
        // leave_ ends the wait and stopped_ tells Run that it was not a request to save.
        stopped_ = true;
        leave_ = true;
        break;
    case EVENT_UP:
        ActOnUp();
        break;
    case EVENT_DOWN:
        ActOnDown();
        break;
    case EVENT_LEFT:
    case EVENT_RIGHT: {
        // "Input OK", "Help" and "Stop" in a ring.
        constexpr std::array<int, 3> ring = {ENTRY_OK_BUTTON, ENTRY_HELP_BUTTON, ENTRY_STOP_BUTTON};
        // With a field focused button_ is 0 and matches nothing, so the arrows have no effect.
        for (size_t i = 0; i < ring.size(); ++i) {
            if (ring[i] != button_) continue;
            // Adding 2 in a ring of three is one step back: Left from "Input OK" gives (0 + 2) % 3
            // = 2, "Stop". The break after it is needed, because the next pass would find the new
            // button_ and move on again.
            button_ = ring[(i + (code == EVENT_RIGHT ? 1 : 2)) % ring.size()];
            break;
        }
        break;
    }
    case EVENT_MENU:
        tk_.window.PopWindow(0);
        menuChosen_ = true;
        leave_ = true;
        break;
    case EVENT_INSERT_TOGGLED:
        WriteInsertIndicator();
        break;
    case EVENT_CTRL_A:
        ActOnControlA();
        break;
    default:
        break;
    }
}

void EntryForm::ActOnButton(int id) {
    switch (id) {
    case ENTRY_OK_BUTTON:
        leave_ = true;
        break;
    case ENTRY_HELP_BUTTON:
        // Explains the focused field directly, or topic 0 when a button has the focus. Enter on
        // "Help" opens the subject chooser instead.
        if (help_) help_(static_cast<int16_t>(field_));
        break;
    case ENTRY_SEARCH_BUTTON:
        StepItemChoice();
        break;
    case ENTRY_TOGGLE_BUTTON:
        // A pinboard entry has a fixed frequency and date, so "Toggle" and "Swap" do nothing
        // there.
        if (!IsPinboardEntry()) ToggleFrequency();
        break;
    case ENTRY_STOP_BUTTON:
        stopped_ = true;
        leave_ = true;
        break;
    case ENTRY_SWAP_BUTTON:
        if (!IsPinboardEntry())
            FocusField(field_ == ENTRY_DATE_FIELD ? ENTRY_ALARM_FIELD : ENTRY_DATE_FIELD);
        break;
    default:
        break;
    }
}

void EntryForm::StepItemChoice() {
    FocusField(ENTRY_ITEM_FIELD);
    // Runs 1 to 7 and round again: 2 gives 3, and 7 gives 1.
    itemIndex_ = itemIndex_ % kItemChoices + 1;
    if (itemIndex_ == kPinboardChoice) At(kNoteRow, 2, "NOTE : Pinboard-entries go without a date");
    if (itemIndex_ == 1) At(kNoteRow, 2, Blanks(41));
    SetFieldText(ENTRY_ITEM_FIELD, items_[static_cast<size_t>(itemIndex_)]);
}

void EntryForm::ToggleFrequency() {
    FocusField(ENTRY_FREQUENCY_FIELD);
    frequencyIndex_ = 3 - frequencyIndex_;
    SetFieldText(ENTRY_FREQUENCY_FIELD, frequencies_[static_cast<size_t>(frequencyIndex_)]);
}

// Gives date and frequency their fixed pinboard values, stored as well as painted, and skips the
// remaining fields by going to "Input OK". WaitForEvents takes the values back if the item is
// changed later.
void EntryForm::FillPinboardFields() {
    SetFieldText(ENTRY_DATE_FIELD, std::string(PINBOARD_MARKER));
    SetFieldText(ENTRY_FREQUENCY_FIELD, kPermanent);
    At(8, 15, std::string(PINBOARD_MARKER));
    At(11, 15, kPermanent);
    FocusButton(ENTRY_OK_BUTTON);
}

// Enter moves on from name, item, date and frequency only when the field holds text. The order is
// name, item, date, frequency, "Input OK"; the alarm is outside it and leads to the frequency.
void EntryForm::ActOnEnter() {
    const bool filled = !FieldText(field_).empty();
    switch (field_) {
    case ENTRY_NAME_FIELD:
        if (filled) FocusField(ENTRY_ITEM_FIELD);
        return;
    case ENTRY_ITEM_FIELD:
        if (IsPinboardEntry())
            FillPinboardFields();
        else if (filled)
            FocusField(ENTRY_DATE_FIELD);
        return;
    case ENTRY_DATE_FIELD:
        if (filled) FocusField(ENTRY_FREQUENCY_FIELD);
        return;
    case ENTRY_FREQUENCY_FIELD:
        if (filled) FocusButton(ENTRY_OK_BUTTON);
        return;
    case ENTRY_ALARM_FIELD: {
        At(kAlarmMessageRow, kAlarmMessageColumn, Blanks(13));
        // The focus moves first because a refusal in AlarmTextPasses sends it back to the alarm
        // field; the other way round the refusal's focus would be lost. An untouched template is
        // not checked.
        FocusField(ENTRY_FREQUENCY_FIELD);
        const std::string text = FieldText(ENTRY_ALARM_FIELD);
        if (text != kNoAlarmTemplate) AlarmTextPasses(text);
        return;
    }
    default:
        break;
    }
    if (button_ != ENTRY_OK_BUTTON && button_ != ENTRY_HELP_BUTTON && button_ != ENTRY_STOP_BUTTON)
        return;
    At(kNoteRow, 2, Blanks(10));
    if (button_ == ENTRY_OK_BUTTON) {
        leave_ = true;
    } else if (button_ == ENTRY_HELP_BUTTON) {
        RunHelpChooser();
    } else {
        stopped_ = true;
        leave_ = true;
    }
}

// From a button, Up enters the last field the user can fill in: the item for a pinboard entry,
// otherwise the frequency. The name field is the top and keeps the focus, and the alarm field
// ignores the key.
void EntryForm::ActOnUp() {
    switch (field_) {
    case 0:
        FocusField(IsPinboardEntry() ? ENTRY_ITEM_FIELD : ENTRY_FREQUENCY_FIELD);
        break;
    case ENTRY_NAME_FIELD:
    case ENTRY_ITEM_FIELD:
        FocusField(ENTRY_NAME_FIELD);
        break;
    case ENTRY_DATE_FIELD:
        FocusField(ENTRY_ITEM_FIELD);
        break;
    case ENTRY_FREQUENCY_FIELD:
        FocusField(ENTRY_DATE_FIELD);
        break;
    default:
        break;
    }
}

// Unlike Enter, Down also leaves an empty field. From a button it goes round to the name.
void EntryForm::ActOnDown() {
    switch (field_) {
    case 0:
        FocusField(ENTRY_NAME_FIELD);
        break;
    case ENTRY_NAME_FIELD:
        FocusField(ENTRY_ITEM_FIELD);
        break;
    case ENTRY_ITEM_FIELD:
        if (IsPinboardEntry())
            FillPinboardFields();
        else
            FocusField(ENTRY_DATE_FIELD);
        break;
    case ENTRY_DATE_FIELD:
        FocusField(ENTRY_FREQUENCY_FIELD);
        break;
    case ENTRY_FREQUENCY_FIELD:
        FocusButton(ENTRY_OK_BUTTON);
        break;
    default:
        break;
    }
}

void EntryForm::ActOnControlA() {
    // The character goes in at the field's cursor, so a focused button has no place for it.
    if (button_ == 0) core::InsertSpecialCharacter(tk_, field_, cursor_);
}

// Opens a small window over the form to pick a help subject, with an event loop of its own. The
// form's field_ and button_ are left alone until a subject is chosen.
void EntryForm::RunHelpChooser() {
    toolkit::Window& w = tk_.window;
    const int handle = w.FindFreeWindowHandle();
    // Handle 0 means no window is free; the request is then dropped.
    if (handle == 0) return;
    w.PushWindow(handle, toolkit::Rect{12, 30, 19, 50}, w.StandardColours(), 15,
                 toolkit::kPlainWindow, toolkit::FrameKind::Single, "Help");
    At(1, 2, "Select Subject:");
    // Screen order: Name, Item, Date, Alarm, Frequency; an option's id less
    // 5 is the field it explains.
    const std::array<int, 5> order = {6, 7, 8, 10, 9};
    const std::array<const char*, 5> captions = {"Name", "Item", "Date", "Alarm", "Frequency"};
    // Each option is as wide as its caption plus room for the mark: "Name" sits on row 3, columns
    // 3 to 10, and "Frequency" on row 7, columns 3 to 15.
    for (size_t i = 0; i < order.size(); ++i)
        tk_.controls.AddButton(order[i], i == 0 ? toolkit::kStateOn : toolkit::kStateOff,
                               captions[i],
                               toolkit::Rect{static_cast<int>(i) + 3, 3, static_cast<int>(i) + 3,
                                             static_cast<int>(std::string(captions[i]).size()) + 6},
                               toolkit::ButtonKind::Option);
    size_t selected = 0;
    // Switches the old option off before the new one on, so one option is marked at a time.
    auto select = [&](size_t next) {
        tk_.controls.ChangeButtonState(order[selected], toolkit::kStateOff);
        selected = next;
        tk_.controls.ChangeButtonState(order[selected], toolkit::kStateOn);
    };
    // Stays -1 unless Enter picks a subject.
    int topic = -1;
    for (bool done = false; !done;) {
        int cursor = 0, mode = 0;
        tk_.events.RunWindowEvents(order[selected], 0, cursor, mode);
        switch (tk_.events.TakeDialogEvent(0)) {
        case toolkit::EVENT_UP:
            // The size is added first because the index is unsigned: from 0, (0 + 5 - 1) % 5 = 4,
            // the last option.
            select((selected + order.size() - 1) % order.size());
            break;
        case toolkit::EVENT_DOWN:
            select((selected + 1) % order.size());
            break;
        case toolkit::EVENT_ENTER:
            topic = order[selected] - 5;
            done = true;
            break;
        case toolkit::EVENT_ESCAPE:
        // A pending menu choice stays pending; the form takes it next.
        case toolkit::EVENT_MENU:
            done = true;
            break;
        default:
            break;
        }
    }
    w.PopWindow(handle);
    if (topic < 0) return;  // the focus stays on "Help"
    // Moves the form's focus to the chosen field, so the user is back there when the help closes.
    FocusField(topic);
    if (help_) help_(static_cast<int16_t>(topic));
}

// ---- Checks and saving ----

bool EntryForm::AlarmTextPasses(std::string alarm) {
    // Works on its own copy, so the caller's text is not changed by the fitting.
    alarm = AlarmFieldText(alarm);
    bool hourOk = true, minuteOk = true;
    ValidateAlarmTime(alarm, hourOk, minuteOk);
    // The hour is reported first, and alone if both are wrong. The two messages are padded to the
    // same 18 characters so that each covers the other.
    if (!hourOk) {
        RefuseAlarm("Hour wrong!!      ");
        return false;
    }
    if (!minuteOk) {
        RefuseAlarm("Minute wrong!!    ");
        return false;
    }
    return true;
}

// Checks the fields in turn and stops at the first one refused, with the focus moved there. When
// it returns true, the members name_, item_, alarm_, frequencyCode_ and dayNumber_ hold what Save
// writes, so Save must directly follow.
bool EntryForm::CheckAndConfirm() {
    const int16_t dateFormat = tk_.shared.DateFormat;
    name_ = FieldText(ENTRY_NAME_FIELD);
    if (name_.empty()) {
        RefuseOnHint("Name the message that will be reported    ", ENTRY_NAME_FIELD);
        return false;
    }
    item_ = FieldText(ENTRY_ITEM_FIELD);
    if (item_.empty()) {
        RefuseOnHint("Choose an item or enter a new one         ", ENTRY_ITEM_FIELD);
        return false;
    }
    const bool pinboard = IsPinboardEntry();

    // The date: the year as typed is stored, a shifted year only tested.
    date_ = FitText(FieldText(ENTRY_DATE_FIELD), DATE_TEXT_WIDTH);
    std::string date = date_;
    // A pinboard entry has no date of its own, so the last day of 2099 stands in. It passes the
    // same checks, and its day number goes into the record.
    if (date.find(PINBOARD_MARKER) != std::string::npos)
        date = dateFormat == -1 ? "31-12-2099" : "12-31-2099";
    const core::Date typed = SplitDisplayDate(date, dateFormat);
    dayNumber_ = core::DateToDayNumber(typed);
    // 255 is the answer for a date that does not exist. dayNumber_ is set by then but goes no
    // further, because the entry is refused.
    if (ValidateDateViaDos(typed.day, typed.month, DateCheckYear(typed.year)) == 255) {
        s_.ui.PlayErrorTones();
        RefuseOnHint("This date is non-existent !!                ", ENTRY_DATE_FIELD);
        return false;
    }

    const std::string frequency = FieldText(ENTRY_FREQUENCY_FIELD);
    if (frequency.empty()) {
        RefuseOnHint("Enter either Once or Yearly               ", ENTRY_FREQUENCY_FIELD);
        return false;
    }
    // The first letter decides: "Once" is stored as "E", "Yearly" and "Permanent" as "J". The test
    // for an empty field above keeps a blank from ending up as "J".
    frequencyCode_ = frequency[0] == 'O' ? "E" : "J";

    alarm_ = AlarmFieldText(FieldText(ENTRY_ALARM_FIELD));
    if (alarm_ == kNoAlarmTemplate) alarm_ = std::string(NO_ALARM);
    if (!AlarmTextPasses(alarm_)) return false;

    // Needs the day number and the alarm text settled above, and the diary still open, since it is
    // handed the file and its record count.
    switch (CheckAlarmOnDay(s_, diary_, recordCount_, dayNumber_, alarm_)) {
    case AlarmDayCheck::Clash:
        FocusField(ENTRY_ALARM_FIELD);
        return false;
    case AlarmDayCheck::Passed:
        RefuseAlarm("Alarmtime has passed");
        return false;
    case AlarmDayCheck::Passes:
        break;
    }

    // A pinboard entry is shown with the marker and "Permanent", whatever the two fields hold.
    // Only button 2, "Make Changes", sends the user back to the form.
    const BoxRequest box{
        .Area = {9, 15, 16, 64},
        .Colours = BoxColours::WhiteOnRed,
        .Text = " Please check entry| Name        : " + name_ + "| Item        : " + item_ +
                "| Date        : " + (pinboard ? std::string(PINBOARD_MARKER) : date_) +
                "| Alarm       : " + alarm_ +
                "| Frequency   : " + (pinboard ? kPermanent : frequency),
        .Buttons = {"Perfect", "Make Changes"}};
    // Esc (0) counts as "Perfect".
    return s_.ui.ShowMessageBox(box) != 2;
}

void EntryForm::Save() {
    // The old window goes first; Build at the end finds a handle for the new one and overwrites
    // handle_.
    tk_.window.PopWindow(handle_);
    saved_ = true;
    DiaryRecord record;
    record.DayKey = MakeDayKey(dayNumber_);
    record.AlarmTime = alarm_;
    record.Name = name_;
    record.Item = item_;
    record.Frequency = frequencyCode_;
    // Brought up to date so that the alarm check of the next entry takes this record into account.
    recordCount_ = AppendedRecordNumber(diary_);
    AppendDiaryRecord(diary_, record);

    {
        // Reads the whole configuration record, changes one item name and writes it back, so the
        // other settings are carried over. The file is closed before ReadChoices opens it again.
        platform::File cfg =
            platform::File::OpenOrCreate(s_.machine.dos(), configPath_, platform::Share::Compat);
        core::ConfigRecord config =
            core::ConfigRecord::FromBytes(cfg.readRecord(1, core::CONFIG_RECORD_LENGTH));
        // The item replaces the choice last stepped to. If the user typed one without stepping,
        // the index is still 7, so the last choice is replaced. Choice 2 is never overwritten.
        if (itemIndex_ != kPinboardChoice) config.SetItemName(itemIndex_, item_);
        cfg.writeRecord(1, config.ToBytes());
        cfg.close();
    }
    core::FlashInputOk(tk_);
    // Read again before the form is rebuilt, so that the item just stored is among the choices of
    // the next entry.
    ReadChoices();
    Build();
}

}  // namespace

void EnterDiaryEvents(toolkit::Toolkit& tk, DiaryServices& s, const std::string& diaryFilePath,
                      const std::string& configFilePath, bool diaryReadOnly,
                      int16_t& commandStatus, const InputHelp& help) {
    // A caller without a help function gets the standard input help. The result is held in a local
    // because the form keeps only a reference to it.
    const InputHelp fieldHelp =
        help ? help : [&tk](int16_t topic) { core::ShowInputHelp(tk, topic); };
    EntryForm form(tk, s, diaryFilePath, configFilePath, fieldHelp);
    form.Run(diaryReadOnly, commandStatus);
}

}  // namespace diary
