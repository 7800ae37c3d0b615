// The help and information screens and their texts.

#include "core/help_screens.h"

#include "core/key_waits.h"
#include "core/message_box.h"
#include "core/shared_dialogs.h"
#include "toolkit/toolkit.h"

namespace core {

namespace {

// Shows fixed pages of text in pop-up windows and waits for the reader to finish with them. The
// page tables are constants. WritePage puts one page into the current window, and ShowPage adds a
// rule and a row of buttons and returns the chosen id. ShowMainHelp turns that id into the next
// page number in a loop, while the other screens show one page and close. The input help takes
// another path: InputHelpText picks a text by topic and a message box displays it. The page
// writers work on whatever window is current, so a window has to be pushed before they run and
// popped afterwards.
constexpr int kHelpWindow = 2;
// Rows 4 to 22 make 19 window rows, which the layout uses up exactly: text on rows 1 to 17, the
// rule on 18 and the buttons on 19. A change in height has to go together with kRuleRow,
// kButtonRow and HELP_PAGE_LINES.
constexpr toolkit::Rect kPageArea{4, 5, 22, 75};
// Same rows as kPageArea but one column wider on each side. Its page has no rule or buttons and
// ends with a line telling the reader how to close it.
constexpr toolkit::Rect kMemoArea{4, 4, 22, 76};
constexpr int kRuleRow = 18, kButtonRow = 19;
constexpr int kTitleColour = 15;

// The order of the entries is the reading order: page n of ShowMainHelp is entry n - 1. Each page
// has to list exactly 17 strings. An extra one does not compile, but a missing one does, and
// leaves a null pointer at the end of the page that WritePage would pass on. Filler lines are
// therefore written out as " ".
const std::array<HelpPage, MAIN_HELP_PAGES> kMainHelp = {{
    {
        "Norvane is a 'Personal Information Manager' or 'Organizer' for",
        "one user. Its diary keeps one-time and yearly events, each with an",
        "item and an optional alarm time. Started with a report option,",
        "NORVAN first shows the events around today in the Reporter, and it",
        "hands today's alarms to the resident alarm program Chimetta.",
        " ",
        "Usage :",
        "NORVAN [option] [-Ffullpath user dir] [-Dfullpath *.FIL dir]",
        "The calling parameters are for special use in Batch-files.",
        " ",
        "Valid options : Z           = Search and report about today's events",
        "                Zn          = Today and n-days back (max 9 days)",
        "                ZM          = Today and only on Mondays 2 days back",
        "                Z[n][M]Vn   = Also look n-days (max 9 days) ahead",
        "               1Z[n][M][Vn] = As above, but just once a day",
        "              1Z[nMVn]Cx    = Colour of the Reporter-scherm (1 to 15)",
        " ",
    },
    {
        "Examples for use in AUTOEXEC.BAT:",
        " ",
        "NORVAN ZC01   =>  Every time at boot-up report about today's",
        "                  events, the Reporter in colour 01 (blue).",
        "......................................................................",
        "NORVAN 1ZM    =>  Advised parameter, once a day, on Mondays",
        "                  also about the weekend. The resident alarm",
        "                  program is loaded next:",
        "CHIMETTA",
        "......................................................................",
        "NORVAN 1ZMV1 =>   As above, but also look 1 day ahead, invoke",
        "                  the resident alarm program afterwards:",
        "CHIMETTA",
        "......................................................................",
        "NORVAN 1Z9V9 =>   Once a day, 9 days back and 9 days ahead",
        "                  (full scope). No TSR to be loaded",
        " ",
    },
    {
        " Optional Path-instructions:",
        " ",
        "NORVAN.EXE looks for its diary NORVAN.FIL in the current directory,",
        "then in the root directory and then along the DOS path; the address",
        "and memo files are taken from the same directory.",
        "On a multi-user network the data files and each user's own files",
        "(the report work file NORVAN.FRQ and the alarm file) may lie in",
        "different directories, for example the data files in F:\\QX\\DATA",
        "and the user files in F:\\USER\\DORVIK. The batch-file then reads:",
        "    NORVAN 1ZM -DF:\\QX\\DATA -FF:\\USER\\DORVIK",
        "    CHIMETTA  -FF:\\USER\\DORVIK",
        " ",
        "-D names the directory of the *.FIL data files, -F the directory of",
        "the user's files. Drive C: is the directory NORVAN was started in;",
        "another drive, such as F:, is the directory that the environment",
        "variable NORVAN_DRIVE_F names.",
        " ",
    },
    {
        " The environment-variable NORVAN:",
        " ",
        "Instead of -D and -F the directory of the working files may be set",
        "once, in the environment. NORVAN then finds its data files there,",
        "and keeps NORVAN.CFG, NORVAN.HIS and NORVAN.FRQ in it as well:",
        " ",
        "    SET NORVAN= C:\\UTILS\\NORVAN ",
        "    NORVAN 1ZMV1",
        " ",
        "In a Linux shell the variable is exported before NORVAN starts. A",
        "value that names no existing directory is not used.",
        " ",
        "However the explicit use of -D en -F will overrule the SET-",
        "command. Clever use of this rule will enable multi-users to",
        "report from both a central and a private diary-file.",
        " ",
        " ",
    },
    {
        " Menus, mouse and colours:",
        " ",
        "After the welcome window the pull-down menu is at your service. It",
        "is activated by the Alt key or by a click of the mouse on the menu",
        "bar; the highlighted letters and the function keys beside the items",
        "choose at once. Where the terminal does not pass a lone Alt key on,",
        "F12 stands for it.",
        "In a window a button is chosen with Enter or with a click of the",
        "left mouse button; Tab and the arrow keys move between the buttons",
        "and the input areas, Esc leaves the window.",
        " ",
        "Colour is switched on when the video card supports it. This can be",
        "overruled with the menu-options 'Config : Colour' and",
        "'Config : MonoChrome'. User-defined standards are kept in the",
        "configuration file NORVAN.CFG.",
        " ",
        " ",
    },
    {
        " The alarm-time:",
        " ",
        "An event may be given an alarm-time (24 hour format). Norvane does",
        "not accept a second event with the same alarm-time on one day,",
        "which guards against double appointments.",
        "At the alarm-time one hears the Reporter-bell and a message appears",
        "in the right top corner of the screen. This alarm-signal needs the",
        "resident program, the",
        "     TSR-utility Chimetta (CHIMETTA.COM).",
        "Today's alarms still to come are handed to it in the",
        "     interface-file '~~~1.ALM,' which Norvane creates by",
        "the boot-report and writes anew at the end of a session in which",
        "an alarm of today was added, changed or removed.",
        "The hand-off can be switched off with the menu-option",
        "'Config: MakeNoAlarm'.",
        " ",
        " ",
    },
}};

// Shown on its own by ShowInformation, in the same window area as the main help, so the same 17
// rows apply. The file names in it are plain text and have to be kept in step by hand with the
// names the program uses.
const HelpPage kInformation = {
    "     Norvane is a 'Personal Information Manager' or 'Organizer'",
    "for one user. It keeps:",
    " ",
    "- a diary of one-time and yearly events, pinboard notes without a",
    "  date, and a month calendar. At start-up the Reporter shows the",
    "  events around today, and today's alarms are handed to the",
    "  resident alarm program Chimetta;",
    "- an address book of fourteen fields per entry, with search, sort",
    "  and memos attached to the entries;",
    "- mail-merge for MS-Word or WordPerfect, and export for dBASE,",
    "  LOTUS 123 and word processors;",
    "- a desk calculator, the system date and time, and back-up, restore",
    "  and transfer of the data files to a diskette in drive A.",
    " ",
    "The data are kept in NORVAN.FIL, NRVADRES.FIL and NRVMEMO.FIL, the",
    "settings in NORVAN.CFG.",
    " ",
};

// The limit of 938 characters is typed into the text and not taken from a constant, so a change to
// the memo size has to be repeated here. The closing instruction matches the wait in ShowMemoInfo,
// which takes a key or a click and offers no buttons.
const HelpPage kMemoInfo = {
    "     Norvane memos are personal remarks which are related",
    "to an entry of the address book: a telephone call, an agreement, the",
    "names of the children, whatever is worth remembering.",
    " ",
    "A memo is made by choosing an address entry and pressing Control-N;",
    "the memo editor opens over the address window. An entry that has a",
    "memo shows this in the top left corner of the address window.",
    " ",
    "     A memo can contain up to 938 characters of text.",
    " ",
    "A memo may be scrambled with a password, exported to a text file or",
    "printed. Memos are kept in NRVMEMO.FIL; the room of removed memos is",
    "given back when the file is packed.",
    " ",
    " ",
    "Press a key or click the mouse to close this window.",
    " ",
};

// Characters 148, 132 and 164 of code page 437.
const std::string kControlALines =
    " Control-A enables you to pick letters|"
    " which are not part of the keyboard-|"
    " layout like : \x94\x84\xA4|";

// One entry of ShowPage's button list. It carries no id: the place in the list decides it, so the
// first entry becomes 1, the second 2. The text is a borrowed pointer, which suits the string
// literals passed here.
struct PageButton {
    const char* text;
    int column;
};

// Writes all 17 lines without clearing first, so the caller provides an empty window.
void WritePage(toolkit::Toolkit& tk, const HelpPage& page) {
    for (int i = 0; i < HELP_PAGE_LINES; ++i) {
        // The cursor is set for every line, so a line's place does not depend on where the
        // previous write ended. Index 0 goes to row 1 and index 16 to row 17, directly above the
        // rule row.
        tk.window.SetWindowCursor(i + 1, 1);
        tk.window.WriteInWindow(toolkit::TextMode::PlainStay, page[static_cast<size_t>(i)]);
    }
}

// Clears the window, draws the rule and the buttons (ids 1 up) and the
// page's lines, and waits for a choice; the buttons go again afterwards.
int ShowPage(toolkit::Toolkit& tk, const HelpPage& page, std::initializer_list<PageButton> buttons) {
    // The main help draws successive pages into one window, so the old text has to go first;
    // otherwise a shorter line would leave the tail of the longer one before it.
    tk.window.ClearWindow();
    tk.window.DrawWindowRule(kRuleRow);
    int id = 1;
    for (const PageButton& b : buttons) {
        // The first button is the default one, which is why callers put "OK" first. Reordering a
        // list changes both the default and the ids that the caller interprets.
        tk.controls.AddButton(id, id == 1 ? toolkit::kStateDefault : toolkit::kStateNormal, b.text,
                              CommandButtonPlace(kButtonRow, b.column, b.text), toolkit::ButtonKind::Command);
        ++id;
    }
    WritePage(tk, page);
    // Starts at the id of the default button; WaitForButtonChoice receives it by reference and
    // leaves the reader's choice in it.
    int choice = 1;
    WaitForButtonChoice(tk, choice);
    // Id 0 belongs to no single button, as ids start at 1, and here stands for the whole row.
    // Removal comes after the wait and before returning, because the next page numbers its own
    // buttons from 1 again.
    tk.controls.RemoveButton(0);
    return choice;
}

}  // namespace

// The three accessors return references to constants that last as long as the program, so callers
// may keep them without copying.
const std::array<HelpPage, MAIN_HELP_PAGES>& MainHelpPages() { return kMainHelp; }
const HelpPage& InformationPage() { return kInformation; }
const HelpPage& MemoInfoPage() { return kMemoInfo; }

// Builds a new string on each call. A doubled "|" produces an empty line. Topics 1 and 2, the free
// text fields, end with the shared Control-A lines; the other texts leave them out. Those lines
// are a std::string set up at program start, so this function should not be called from the static
// initialisation of another source file.
std::string InputHelpText(int16_t topic) {
    switch (topic) {
    case 1:
        return " Help-screen Input Name||"
               "The name of the event: a person, a|"
               "group, a club or a company, or the|"
               "appointment itself, as the Reporter|"
               "is to show it.||" +
               kControlALines;
    case 2:
        return "Help-screen Input Item||"
               "The item sorts the events. Tab runs|"
               "through the suggestions; a suggestion|"
               "may be edited, and what you enter is|"
               "saved for later use. 'Diary' suits|"
               "ordinary appointments.||" +
               kControlALines;
    case 3:
        return "Help-screen Input Date||"
               "The date on which the event is to be|"
               "signalled, written as|"
               " DD-MM-YYYY (default) or MM-DD-YYYY.|"
               "The order is set with the menu-option|"
               "'Config : Date Format'.|"
               "The year may be left out for an event|"
               "that has none, such as a name-day.|"
               "||";
    case 4:
        return "Help-screen Frequency||"
               "Yearly: the event comes back every|"
               "year on its day, as a birthday does.|"
               "Once: the event happens one time.||"
               "A one-time event becomes a series|"
               "with 'Carry Through' under the|"
               "menu-option 'Diary : Change'.|";
    case 5:
        return "Help-screen Alarm||"
               "The alarm-time (24 hour format) is|"
               "shown on the screen at that time.|"
               "When no signal is wanted, leave the|"
               "indication 'hh:mm' unchanged.||"
               "The Reporter reports the event either|"
               "way.|";
    // Takes topic 0 and also any number outside 1 to 5, so the box always has something to say.
    default:
        return "|Clicking the < HELP > button with|"
               "the mouse, requires the cursor on a|"
               "Input area!|"
               "Advice:|"
               "Click on a input-area and afterwards|"
               "on < HELP >|";
    }
}

void ShowMainHelp(toolkit::Toolkit& tk) {
    // The window is pushed once and stays up while pages change inside it. ShowInformation uses
    // the same handle, which works because each of the two pops it before returning.
    tk.window.PushWindow(kHelpWindow, kPageArea, tk.window.StandardColours(), kTitleColour,
                         toolkit::kModalWindow, toolkit::FrameKind::Single, "Help");
    // Where each button of a page leads: the page number, 0 to close; a
    // choice without a button stays on the page.
    int page = 1;
    // The page number stays within 1 to 6 while the loop runs: page 1 has no Back, and OK on the
    // last page gives 0. That keeps the index page - 1 inside the table.
    while (page != 0) {
        const HelpPage& text = kMainHelp[static_cast<size_t>(page - 1)];
        int choice = 0;
        // Indexed by the chosen button id, with slot 0 for no button. It has room for ids 0 to 3
        // and the lookup below does not check the range, so a page with a fourth button needs a
        // larger table.
        std::array<int, 4> next{page, page, page, page};
        switch (page) {
        case 1:
            choice = ShowPage(tk, text, {{"OK", 24}, {"Stop", 36}});
            // OK is id 1 and leads to page 2; Stop is id 2 and gives 0, which closes. On the
            // middle pages id 2 is Back instead, so the slots have to follow each page's own
            // button list.
            next = {page, 2, 0, page};
            break;
        case 2:
        case 3:
            choice = ShowPage(tk, text, {{"OK", 24}, {"Back", 34}, {"Stop", 48}});
            // On page 2 this is {2, 3, 1, 0}: OK to page 3, Back to page 1, Stop closes.
            next = {page, page + 1, page - 1, 0};
            break;
        default:
            choice = ShowPage(tk, text, {{"OK", 24}, {"Back", 36}});
            // Pages 4 to 6 have no Stop button. Page 4 gives {4, 5, 3, 4}; the last page gives {6,
            // 0, 5, 6}, so its OK closes the help. The test against MAIN_HELP_PAGES moves the
            // closing page along when pages are added at the end.
            next = {page, page == MAIN_HELP_PAGES ? 0 : page + 1, page - 1, page};
            break;
        }
        page = next[static_cast<size_t>(choice)];
    }
    tk.window.PopWindow(kHelpWindow);
}

void ShowInformation(toolkit::Toolkit& tk) {
    tk.window.PushWindow(kHelpWindow, kPageArea, toolkit::GetSchemeBlackOnLightCyan(tk.shared),
                         kTitleColour, toolkit::kModalWindow, toolkit::FrameKind::Single, "Info");
    // The result is dropped on purpose of the flow: with a single page, any return from ShowPage
    // leads straight to closing the window.
    ShowPage(tk, kInformation, {{"OK", 24}, {"Stop", 36}});
    tk.window.PopWindow(kHelpWindow);
}

void ShowMemoInfo(toolkit::Toolkit& tk) {
    // Takes a free handle instead of the fixed help window, so it can open beside windows already
    // in use. A handle of 0 means none is free, and the screen is then silently not shown.
    const int handle = tk.window.FindFreeWindowHandle();
    if (handle == 0) return;
    toolkit::WindowOptions options;
    options.closable = true;
    tk.window.PushWindow(handle, kMemoArea, toolkit::GetSchemeWhiteOnLightCyan(tk.shared),
                         kTitleColour, options, toolkit::FrameKind::Single, "Info Memos");
    // Written directly instead of through ShowPage, since there is no rule or button row. The
    // newly pushed window needs no clearing, as only one page is ever written to it.
    WritePage(tk, kMemoInfo);
    WaitKeyOrClick(tk);
    tk.window.PopWindow(handle);
}

// The topic is passed on unchecked because InputHelpText has an answer for every value. The box
// has a single "OK" button, and its result goes back to the caller unchanged.
int ShowInputHelp(toolkit::Toolkit& tk, int16_t topic) {
    return ShowMessageBox(tk, toolkit::TextMode::PlainLine, InputHelpText(topic),
                          toolkit::Rect{5, 30, 21, 70},
                          toolkit::GetSchemeWhiteOnLightCyan(tk.shared), "OK");
}

}  // namespace core
