/*
 * Loads, rewrites and recreates the one-record settings file and carries out the Config menu's
 * choices. ReadConfig turns the file's text flags into the shared values and derives the screen
 * attribute from the colour flag. The colour, sound and alarm handlers set their shared value
 * first and then go through RebuildMenuAndDesktop, which saves with WriteConfig and redraws from
 * the same shared values. The date format has a dialog of its own, which saves but does not
 * rebuild the menu. In the shared values -1 stands for on (or day first) and 0 for off (or month
 * first).
 */
#include "core/config.h"

#include <cmath>
#include <cstring>

#include "core/desktop.h"
#include "core/file_services.h"
#include "core/main_menu.h"
#include "core/message_box.h"
#include "platform/file.h"
#include "toolkit/text.h"
#include "toolkit/toolkit.h"

namespace core {

namespace {

// LSET: the text into a field, cut or blank padded on the right.
void PutField(char* field, size_t length, std::string_view text) {
    // Blanks go in first, so a short text needs no separate padding. No terminating zero is
    // written: the fields lie side by side in the record, and one more byte would spill into the
    // next.
    std::memset(field, ' ', length);
    std::memcpy(field, text.data(), std::min(length, text.size()));
}

// Video modes that count as a colour screen when no file says otherwise;
// mode 8 is the Hercules adapter.
bool IsColourVideoMode(int mode) {
    switch (mode) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 8:
    case 9:
    case 13:
    case 14:
    case 16:
    case 18:
    case 19: return true;
    default: return false;
    }
}

ConfigRecord ReadRecordOne(platform::File& f) {
    return ConfigRecord::FromBytes(f.readRecord(1, CONFIG_RECORD_LENGTH));
}

// The tail that every Config item except Date Format shares.
void RebuildMenuAndDesktop(toolkit::Toolkit& tk, const std::string& configFilePath) {
    // Saving comes before the marks are set: when WriteConfig has to create the file it resets
    // MakeAlarm in memory, and the marks below must show the value that was stored.
    WriteConfig(tk, configFilePath);
    tk.mouse.HideMousePointer();
    BuildMainMenu(tk);
    // Check mark on the first item of a pair when the flag is set, else on the second.
    auto mark = [&](int first, int16_t flag) {
        // State 2 is the checked one and 1 the plain one. For example mark(4, 0) leaves item 4
        // plain and checks item 5.
        tk.menu.ChangeMenuEntryState(MENU_CONFIG, first, flag == -1 ? 2 : 1);
        tk.menu.ChangeMenuEntryState(MENU_CONFIG, first + 1, flag == -1 ? 1 : 2);
    };
    mark(1, tk.shared.ColourScreen);
    mark(4, tk.shared.SoundOn);
    mark(7, tk.shared.MakeAlarm);
    DrawDesktop(tk);
    tk.menu.RedrawMenuBar();
    tk.mouse.ShowMousePointer();
}

}  // namespace

// ---- The record ----

ConfigRecord ConfigRecord::FromBytes(std::string_view bytes) {
    ConfigRecord r;
    // Zeroing first gives a short record defined contents. With only 4 bytes read, colour and
    // sound come from the file, and the alarm and date fields hold zero bytes, which ReadFlagField
    // takes as 0.
    std::memset(&r, 0, sizeof r);
    std::memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
    return r;
}

ConfigRecord ConfigRecord::Fresh(const toolkit::SharedValues& v) {
    ConfigRecord r;
    std::memset(&r, ' ', sizeof r);
    // A copy is changed, so the caller's MakeAlarm and DateFormat stay as they are;
    // WriteFreshConfig resets those itself.
    toolkit::SharedValues fresh = v;
    fresh.MakeAlarm = -1;
    fresh.DateFormat = 0;
    r.PutFlags(fresh);
    for (int slot = 1; slot <= CONFIG_ITEM_COUNT; ++slot)
        r.SetItemName(slot, kDefaultItemNames[slot - 1]);
    return r;
}

std::string ConfigRecord::ToBytes() const {
    // The struct consists of char arrays only, so it has no padding and its memory is exactly the
    // file image.
    return std::string(reinterpret_cast<const char*>(this), sizeof *this);
}

void ConfigRecord::TakeFlags(toolkit::SharedValues& v) const {
    // The length 2 is passed explicitly because the fields have no terminator; without it the text
    // would run on into the neighbouring flag.
    v.ColourScreen = ReadFlagField({ColourFlag, 2});
    v.SoundOn = ReadFlagField({SoundFlag, 2});
    v.MakeAlarm = ReadFlagField({AlarmFlag, 2});
    v.DateFormat = ReadFlagField({DateFormatFlag, 2});
}

void ConfigRecord::PutFlags(const toolkit::SharedValues& v) {
    // The colour and sound flags go in as one four-character field.
    const std::string both = toolkit::NumberText(v.ColourScreen) + toolkit::NumberText(v.SoundOn);
    // With ColourScreen -1 and SoundOn 0 the four characters are "-1 0", split into "-1" and " 0".
    // The split is right only while each number takes two characters, so a flag value with a
    // longer text would push the sound flag out of place.
    char first[4];
    PutField(first, sizeof first, both);
    std::memcpy(ColourFlag, first, 2);
    std::memcpy(SoundFlag, first + 2, 2);
    PutField(AlarmFlag, 2, toolkit::NumberText(v.MakeAlarm));
    PutField(DateFormatFlag, 2, toolkit::NumberText(v.DateFormat));
}

std::string ConfigRecord::ItemName(int slot) const {
    if (slot < 1 || slot > CONFIG_ITEM_COUNT) return {};
    return std::string(ItemNames[slot - 1], CONFIG_ITEM_NAME_LENGTH);
}

void ConfigRecord::SetItemName(int slot, std::string_view name) {
    if (slot < 1 || slot > CONFIG_ITEM_COUNT) return;
    PutField(ItemNames[slot - 1], CONFIG_ITEM_NAME_LENGTH, name);
}

// Parses by hand in the order blanks, one sign, digits, fraction, and ignores whatever follows.
// "-1" gives -1, " 0" gives 0 and "1x" gives 1.
int16_t ReadFlagField(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t' || field[i] == '\n')) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
    double value = 0;
    bool digits = false;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i, digits = true)
        value = value * 10 + (field[i] - '0');
    if (i < field.size() && field[i] == '.') {
        double scale = 0.1;
        for (++i; i < field.size() && field[i] >= '0' && field[i] <= '9';
             ++i, scale /= 10, digits = true)
            value += (field[i] - '0') * scale;
    }
    // Blanks, a lone sign or a lone point contain no digit and count as 0, that is, as a flag that
    // is off.
    if (!digits) return 0;
    // Two characters hold at most 99, so the 16-bit range is never left;
    // halves go to the even neighbour.
    return static_cast<int16_t>(std::nearbyint(negative ? -value : value));
}

// ---- The file ----

void ReadConfig(toolkit::Toolkit& tk, const std::string& configFilePath, int16_t& screenAttribute) {
    platform::Dos& dos = tk.machine.dos();
    toolkit::SharedValues& v = tk.shared;
    const int32_t count = CountMatchingFiles(dos, configFilePath);
    // Without a file only colour and sound are chosen here; MakeAlarm and DateFormat keep the
    // values they had on entry. With more than one match no flag is touched.
    if (count == 0) {
        v.ColourScreen = IsColourVideoMode(tk.screen.DetectDisplayAdapter()) ? -1 : 0;
        v.SoundOn = -1;
    } else if (count == 1) {
        platform::File f =
            platform::File::OpenOrCreate(dos, configFilePath, platform::Share::Compat);
        const ConfigRecord r = ReadRecordOne(f);
        f.close();
        r.TakeFlags(v);
    }
    // Only exactly -1 selects the colour attribute; any other number in the file, such as 1, gives
    // the monochrome one.
    screenAttribute = v.ColourScreen == -1 ? COLOUR_SCREEN_ATTRIBUTE : MONO_SCREEN_ATTRIBUTE;
}

namespace {

// A fresh record with the run's colour and sound flags. Made beside and put
// in place, so a link to nothing under the name is replaced rather than
// having its target created.
void WriteFreshConfig(toolkit::Toolkit& tk, const std::string& configFilePath) {
    toolkit::SharedValues& v = tk.shared;
    // ConfigRecord::Fresh resets only its own copy, so the shared values are reset here too and
    // memory agrees with the new file.
    v.MakeAlarm = -1;
    v.DateFormat = 0;
    platform::ReplaceFile(tk.machine.dos(), configFilePath, ConfigRecord::Fresh(v).ToBytes());
}

}  // namespace

void WriteConfig(toolkit::Toolkit& tk, const std::string& configFilePath) {
    platform::Dos& dos = tk.machine.dos();
    toolkit::SharedValues& v = tk.shared;
    if (CountMatchingFiles(dos, configFilePath) == 1) {
        platform::File f =
            platform::File::OpenOrCreate(dos, configFilePath, platform::Share::Compat);
        // The record is read before it is written because the names share it with the flags:
        // PutFlags replaces the first 8 bytes and the other 140 go back as they came. A record
        // that was too short is written back at full length, filled with zero bytes.
        ConfigRecord r = ReadRecordOne(f);
        r.PutFlags(v);
        f.writeRecord(1, r.ToBytes());
        f.close();
        return;
    }
    WriteFreshConfig(tk, configFilePath);
}

void RecreateConfig(toolkit::Toolkit& tk, const std::string& configFilePath) {
    // The old file goes only as the new one takes its place: a start killed
    // in between leaves the old one, whose flags the next start takes again.
    WriteFreshConfig(tk, configFilePath);
}

// ---- The Config menu ----

void SelectColourScreen(toolkit::Toolkit& tk, const std::string& configFilePath,
                        int16_t& screenAttribute) {
    // The flag must be set before the rebuild, since both the saved record and the check marks are
    // taken from tk.shared.
    tk.shared.ColourScreen = -1;
    screenAttribute = COLOUR_SCREEN_ATTRIBUTE;
    RebuildMenuAndDesktop(tk, configFilePath);
}

void SelectMonochromeScreen(toolkit::Toolkit& tk, const std::string& configFilePath,
                            int16_t& screenAttribute) {
    tk.shared.ColourScreen = 0;
    screenAttribute = MONO_SCREEN_ATTRIBUTE;
    RebuildMenuAndDesktop(tk, configFilePath);
}

void SelectSoundOn(toolkit::Toolkit& tk, const std::string& configFilePath) {
    tk.shared.SoundOn = -1;
    RebuildMenuAndDesktop(tk, configFilePath);
}

void SelectSoundOff(toolkit::Toolkit& tk, const std::string& configFilePath) {
    tk.shared.SoundOn = 0;
    RebuildMenuAndDesktop(tk, configFilePath);
}

void SetMakeAlarm(toolkit::Toolkit& tk, const std::string& configFilePath, int16_t value) {
    // A value of -1 checks item 7 of the Config menu, any other value item 8.
    tk.shared.MakeAlarm = value;
    RebuildMenuAndDesktop(tk, configFilePath);
}

void ChooseDateFormat(toolkit::Toolkit& tk, const std::string& configFilePath) {
    constexpr int kDayFirst = 1, kMonthFirst = 2;
    toolkit::Window& w = tk.window;
    const int handle = w.FindFreeWindowHandle();
    w.PushWindow(handle, toolkit::Rect{12, 30, 17, 50}, GetSchemeWhiteOnLightGreen(tk.shared), 15,
                 toolkit::kModalWindow, toolkit::FrameKind::Double, "");
    // If the window did not get a handle or is not on top, drawing and event handling would go to
    // some other window, so the chooser leaves with the setting unchanged.
    if (handle <= 0 || w.GetTopWindowHandle() != handle) return;
    w.SetWindowCursor(1, 2);
    w.WriteInWindow(toolkit::TextMode::PlainLine, " Choose date-format");

    int selected = tk.shared.DateFormat != 0 ? kDayFirst : kMonthFirst;
    // Captures selected by reference, so select below has to store the new id before it asks for
    // the two button states.
    auto option = [&](int id) { return id == selected ? toolkit::kStateOn : toolkit::kStateOff; };
    tk.controls.AddButton(kDayFirst, option(kDayFirst), "DD/MM/YYYY", toolkit::Rect{3, 3, 3, 16},
                          toolkit::ButtonKind::Option);
    tk.controls.AddButton(kMonthFirst, option(kMonthFirst), "MM/DD/YYYY",
                          toolkit::Rect{4, 3, 4, 16}, toolkit::ButtonKind::Option);
    auto select = [&](int id) {
        selected = id;
        tk.controls.ChangeButtonState(kDayFirst, option(kDayFirst));
        tk.controls.ChangeButtonState(kMonthFirst, option(kMonthFirst));
    };

    bool accepted = false;
    for (bool done = false; !done;) {
        int cursor = 0, mode = 0;
        tk.events.RunWindowEvents(selected, 0, cursor, mode);
        switch (tk.events.TakeDialogEvent(0)) {
        case toolkit::EVENT_BUTTON: {
            const int id = tk.events.TakeDialogEvent(toolkit::kTakeButton);
            // Pressing an option button both selects and accepts it, which closes the dialog; the
            // arrow keys only move the selection and leave the accepting to Enter.
            if (id == kDayFirst || id == kMonthFirst) {
                select(id);
                accepted = done = true;
            }
            break;
        }
        case toolkit::EVENT_ENTER: accepted = done = true; break;
        case toolkit::EVENT_ESCAPE:
        // Leaves accepted false, so a selection already moved with the arrows is dropped and
        // nothing is written.
        case toolkit::EVENT_MENU: done = true; break;
        case toolkit::EVENT_UP:
        // With two options, up and down both mean the other one.
        case toolkit::EVENT_DOWN: select(selected == kDayFirst ? kMonthFirst : kDayFirst); break;
        default: break;
        }
    }
    if (accepted) {
        tk.shared.DateFormat = selected == kDayFirst ? -1 : 0;
        WriteConfig(tk, configFilePath);
    }
    // Reached after accepting and after cancelling alike, so the pushed window is always taken
    // down.
    w.PopWindow(handle);
}

}  // namespace core
