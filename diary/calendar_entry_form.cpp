// The calendar entry form and the calendar's help boxes.

#include "diary/calendar_entry_form.h"

#include "core/dates.h"
#include "core/device_services.h"
#include "core/file_services.h"
#include "core/main_menu.h"
#include "core/shared_dialogs.h"
#include "core/working_files.h"
#include "diary/diary_checks.h"
#include "diary/diary_file.h"
#include "diary/diary_rewrite.h"
#include "diary/edit_box_loop.h"
#include "diary/report_window.h"
#include "toolkit/colour_schemes.h"
#include "platform/file.h"
#include "toolkit/toolkit.h"

namespace diary {

namespace {

constexpr toolkit::Rect kFormArea{13, 32, 19, 75};
constexpr int kPromptRow = 5, kMessageRow = 1, kMessageColumn = 23;
// Both prompts are padded to 30 characters, so writing one over the other leaves no tail of the
// longer text on the row.
const std::string kNamePrompt = "Give Diary-Entry              ";
const std::string kAlarmPrompt = "Give Alarm-time when needed   ";

// One run of the form. While it waits for input, field_ and button_ say where the focus is: the
// Focus methods set one and zero the other, and the next round of Run hands both to the event
// loop. Handlers therefore move the focus just by changing these two values.
class CalendarEntryForm {
public:
    CalendarEntryForm(toolkit::Toolkit& tk, DiaryServices& s, int32_t day, const std::string& path)
        : tk_(tk), s_(s), day_(day), path_(path) {}

    // The saved flag.
    bool Run();

private:
    bool MayOpen();
    void Build();
    void ActOnEvent(int code);
    void ActOnButton(int id);
    void ShowHelp();
    void ActOnControlA();
    // Done: the form closes (a save or an empty name); otherwise it waits on.
    bool Submit();

    void At(int row, int column, const std::string& text) { WriteAt(tk_, row, column, text); }
    void FocusField(int field) {
        field_ = field;
        button_ = 0;
        At(kPromptRow, 2, field == CALENDAR_NAME_FIELD ? kNamePrompt : kAlarmPrompt);
    }
    // The prompt row is left alone, so it keeps the text of the field that was active last.
    void FocusButton(int button) {
        field_ = 0;
        button_ = button;
    }
    void OtherButton() {
        FocusButton(button_ == CALENDAR_ENTER_BUTTON ? CALENDAR_HELP_BUTTON : CALENDAR_ENTER_BUTTON);
    }
    // The texts passed here are 22 characters each, filled with blanks on the left, so a new
    // refusal fully covers the one before it: "Hour wrong!" has 11 characters and gets 11 blanks.
    void RefuseAlarm(const std::string& text) {
        s_.ui.PlayErrorTones();
        FocusField(CALENDAR_ALARM_FIELD);
        At(kMessageRow, kMessageColumn, text);
    }
    void WriteInsertIndicator() { diary::WriteInsertIndicator(tk_); }

    toolkit::Toolkit& tk_;
    DiaryServices& s_;
    const int32_t day_;
    // Held by reference: the caller's string has to outlive the form. EnterCalendarEvent meets
    // this by keeping the form local to its call.
    const std::string& path_;
    // 0 means that no window was pushed, and then there is none to pop.
    int handle_ = 0;
    int field_ = CALENDAR_NAME_FIELD;
    int button_ = 0;
    int cursor_ = 0;
    // Ends the loop in Run, whatever the reason. saved_ is kept apart from it because Escape, the
    // menu and an empty name close the form without storing anything.
    bool closing_ = false;
    bool saved_ = false;
};

// Runs before Build, so a refusal has no form window to take down. The date is tested last: for a
// missing diary the question about creating it comes first, even when the day is then refused.
bool CalendarEntryForm::MayOpen() {
    bool readOnly = false;
    core::IsFileReadOnly(s_.machine, path_, readOnly);
    if (readOnly) {
        core::ShowReadOnlyNotice(tk_);
        return false;
    }
    if (core::CountMatchingFiles(s_.machine.dos(), path_) == 0) {
        // The file comes into being with the first submit.
        int answer = 0;
        core::AskCreateMissingFile(tk_, path_, answer);
        // Only answer 1 goes on; the starting value 0 counts as a refusal.
        if (answer != 1) return false;
    }
    // Strictly earlier days are refused. Today passes, and whether the alarm's time on it has gone
    // by is settled in Submit.
    if (day_ < core::DateToDayNumber(core::GetToday(s_.machine.clock()))) {
        ShowPassedDateMessage(s_);
        return false;
    }
    return true;
}

void CalendarEntryForm::Build() {
    handle_ = tk_.window.FindFreeWindowHandle();
    // Without a free handle nothing is drawn; Run sees the 0 and returns false without popping.
    if (handle_ == 0) return;
    tk_.window.PushWindow(handle_, kFormArea, toolkit::GetSchemeWhiteOnYellow(tk_.shared), 15,
                          toolkit::kPlainWindow, toolkit::FrameKind::Single, "Diary-Entry");
    tk_.window.DrawInnerFrame(2, 2, 4, 34);
    tk_.window.DrawInnerFrame(2, 35, 4, 44);
    toolkit::Controls& c = tk_.controls;
    c.AddEditField(CALENDAR_NAME_FIELD, std::string(30, ' '), toolkit::FieldPlace{3, 3, 31, 30});
    // The field starts as NO_ALARM, so leaving it untouched stores an event without an alarm.
    c.AddEditField(CALENDAR_ALARM_FIELD, std::string(NO_ALARM), toolkit::FieldPlace{3, 37, 6, 5});
    const struct {
        int id, row, column;
        const char* text;
    } buttons[] = {{CALENDAR_ENTER_BUTTON, 7, 2, "Enter"},
                   {CALENDAR_HELP_BUTTON, 7, 15, "Help"},
                   {CALENDAR_TAB_BUTTON, 5, 36, "TAB"}};
    for (const auto& b : buttons)
        c.AddButton(b.id, toolkit::kStateDefault, b.text,
                    core::CommandButtonPlace(b.row, b.column, b.text), toolkit::ButtonKind::Command);
    At(kPromptRow, 2, "Give diary-entry ");
    // Insert mode is reset before the indicator is written, so the form does not open showing a
    // mode left over from an earlier screen.
    core::ControlInsertFlag(s_.machine, 0);
    tk_.shared.InsertMode = false;
    WriteInsertIndicator();
    // Right of the Help button, which it would hide at the left.
    At(7, 25, std::string("Control-A = ") + '\x89' + '\x94' + " etc");
}

bool CalendarEntryForm::Run() {
    if (!MayOpen()) return false;
    Build();
    if (handle_ == 0) return false;
    // Each round waits for one event, then takes its code; for a button or a field, ActOnEvent
    // takes the number with a second call. Handlers leave only through closing_, so the window is
    // popped in one place.
    while (!closing_) {
        int mode = 0;
        tk_.events.RunWindowEvents(button_, field_, cursor_, mode);
        ActOnEvent(tk_.events.TakeDialogEvent(0));
    }
    tk_.window.PopWindow(handle_);
    return saved_;
}

void CalendarEntryForm::ActOnEvent(int code) {
    using namespace toolkit;
    switch (code) {
    case EVENT_BUTTON:
        ActOnButton(tk_.events.TakeDialogEvent(kTakeButton));
        break;
    case EVENT_EDIT_FIELD:
        FocusField(tk_.events.TakeDialogEvent(kTakeEditField));
        break;
    // From the name field Enter only moves on to the alarm field; a second Enter there submits. On
    // the Enter button field_ is 0, so the last branch submits as well.
    case EVENT_ENTER:
        if (button_ == CALENDAR_HELP_BUTTON)
            ShowHelp();
        else if (field_ == CALENDAR_NAME_FIELD)
            FocusField(CALENDAR_ALARM_FIELD);
        else
            closing_ = Submit();
        break;
    // Both directions share one branch because there are just two fields and two buttons to switch
    // between. Tab stays within its group; Up and Down cross over.
    case EVENT_TAB:
    case EVENT_BACK_TAB:
        if (button_ != 0)
            OtherButton();
        else
            FocusField(field_ == CALENDAR_NAME_FIELD ? CALENDAR_ALARM_FIELD : CALENDAR_NAME_FIELD);
        break;
    case EVENT_UP:
        if (button_ != 0) FocusField(CALENDAR_NAME_FIELD);
        break;
    // The round is field, Enter button, Help button, name field. Down from the name field skips
    // the alarm field.
    case EVENT_DOWN:
        if (field_ != 0)
            FocusButton(CALENDAR_ENTER_BUTTON);
        else if (button_ == CALENDAR_ENTER_BUTTON)
            FocusButton(CALENDAR_HELP_BUTTON);
        else
            FocusField(CALENDAR_NAME_FIELD);
        break;
    case EVENT_LEFT:
    case EVENT_RIGHT:
        if (button_ != 0) OtherButton();
        break;
    // saved_ is still false here, since a submit that sets it closes the form itself.
    case EVENT_ESCAPE:
    case EVENT_MENU:
        closing_ = true;
        break;
    case EVENT_INSERT_TOGGLED:
        WriteInsertIndicator();
        break;
    case EVENT_CTRL_A:
        ActOnControlA();
        break;
    default:  // clicks on the windows beneath among them
        break;
    }
}

void CalendarEntryForm::ActOnButton(int id) {
    switch (id) {
    case CALENDAR_ENTER_BUTTON:
        closing_ = Submit();
        break;
    case CALENDAR_HELP_BUTTON:
        ShowHelp();
        break;
    case CALENDAR_TAB_BUTTON:
        // Switches fields only while one has the focus; from Enter or Help it does nothing.
        if (field_ != 0)
            FocusField(field_ == CALENDAR_NAME_FIELD ? CALENDAR_ALARM_FIELD : CALENDAR_NAME_FIELD);
        break;
    default:
        break;
    }
}

// The focus goes to the name field wherever it was before, so a following Enter moves on to the
// alarm instead of opening the help again.
void CalendarEntryForm::ShowHelp() {
    ShowCalendarHelp(s_);
    FocusField(CALENDAR_NAME_FIELD);
}

void CalendarEntryForm::ActOnControlA() {
    if (field_ == CALENDAR_NAME_FIELD) core::InsertSpecialCharacter(tk_, CALENDAR_NAME_FIELD, cursor_);
}

// The alarm is checked before the name, so even an empty name does not close the form while the
// alarm is refused.
bool CalendarEntryForm::Submit() {
    // A field of blanks trims to an empty name, which the test further down takes as leaving
    // without an entry.
    const std::string name =
        toolkit::LeftTrimmed(tk_.controls.GetEditFieldText(CALENDAR_NAME_FIELD).substr(0, NAME_WIDTH));
    const std::string alarm = AlarmFieldText(tk_.controls.GetEditFieldText(CALENDAR_ALARM_FIELD));

    // With both parts wrong only the hour is reported; the minute's turn comes at the next submit.
    bool hourOk = true, minuteOk = true;
    ValidateAlarmTime(alarm, hourOk, minuteOk);
    if (!hourOk) {
        RefuseAlarm("           Hour wrong!");
        return false;
    }
    if (!minuteOk) {
        RefuseAlarm("         Minute wrong!");
        return false;
    }

    // Writing by others is denied from the clash check until the close, so no other program can
    // add an event between the check and the append.
    platform::File diary =
        platform::File::OpenOrCreate(s_.machine.dos(), path_, platform::Share::DenyWrite);
    const int64_t count = diary.recordCount(DIARY_RECORD_LENGTH);
    switch (CheckAlarmOnDay(s_, diary, count, day_, alarm)) {
    // Only the focus moves here; tones and a text in the message row belong to the other refusals.
    case AlarmDayCheck::Clash:
        FocusField(CALENDAR_ALARM_FIELD);
        return false;
    case AlarmDayCheck::Passed:
        RefuseAlarm("Alarm-time has passed!");
        return false;
    case AlarmDayCheck::Passes:
        break;
    }
    if (name.empty()) return true;

    // Frequency "E" makes it a one-time event: ListedOnDay and MarkMonth do not repeat it in later
    // years.
    const DiaryRecord record{MakeDayKey(day_), alarm, name, std::string(CALENDAR_ENTRY_ITEM),
                             std::string("E")};
    AppendDiaryRecord(diary, record);
    // Closed before the sort, which gets the path and not this open file, so the write denial is
    // no longer held when it starts.
    diary.close();
    saved_ = true;
    SortDiaryFile(s_, path_);
    return true;
}

}  // namespace

// saved is overwritten on each call, also with false when the form was refused or left.
void EnterCalendarEvent(toolkit::Toolkit& tk, DiaryServices& s, int32_t dayNumber,
                        const std::string& diaryFilePath, bool& saved) {
    CalendarEntryForm form(tk, s, dayNumber, diaryFilePath);
    saved = form.Run();
}

void ShowPassedDateMessage(DiaryServices& s) {
    s.ui.PlayErrorTones();
    const int chosen = s.ui.ShowMessageBox(
        MakeBox(toolkit::Rect{11, 15, 15, 64}, BoxColours::WhiteOnRed,
                "| Calendar-entry cannot accept a passed date.||", {"OK", "Help"}));
    // Buttons count from 1, so 2 is Help; any other result just returns.
    if (chosen == 2) ShowCalendarHelp(s);
}

// Two pages in the same area, the second shown once the first is answered. It needs no open form,
// as ShowPassedDateMessage can call it before the form's window exists.
void ShowCalendarHelp(DiaryServices& s) {
    const toolkit::Rect area{6, 11, 22, 69};
    s.ui.ShowMessageBox(MakeBox(area, BoxColours::WhiteOnLightGreen,
                                "|With the aid of the calendar one can quickly enter a|"
                                "one-time diary-event with DIARY as fixed item.|"
                                "(This event may then be turned into a periodical event|"
                                "with the menu-option 'Diary- Change- CarryThrough).||"
                                "In case the event should be reminded on a yearly basis,|"
                                "or in case you prefer a different diary-item, you may,|"
                                "while still in the calendar or diary-window, call the|"
                                "the main entry-routine.||"
                                "This can either be done by pressing function-key F2 or|"
                                "by selecting menu-option 'Diary: Entry'.|"
                                "The date which you seleted in the calendar will then|"
                                "appear in the entry-screen as default.|"));
    s.ui.ShowMessageBox(MakeBox(area, BoxColours::WhiteOnLightGreen,
                                "The Alarm-time (24 hour format) is optional and activates|"
                                "two functions within Norvane,||"
                                "1. Guarding against double appointments; if an appoint-|"
                                "   ment is entered, Norvane will not accept another|"
                                "   appointment for the given time.||"
                                "2. ALARM-signal function; on the given time one hears the|"
                                "   Reporter-bell and furthermore a message appears in the|"
                                "   right top corner of the screen.|"
                                "   Note that this function only works in conjuction |"
                                "   with the TSR-utility Chimetta.||"
                                "If you don't want to use the alarm you should leave the|"
                                "indication '00:00' unchanged."));
}

}  // namespace diary
