#pragma once
// The configuration file NORVAN.CFG: one record of 148 bytes with the four
// settings and the seven item names of the diary entry form; its reading at
// start-up, its writing and re-creation, the Config menu's handlers and the
// date-format chooser.

#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {
class Toolkit;
struct SharedValues;
}  // namespace toolkit

namespace core {

inline constexpr size_t CONFIG_RECORD_LENGTH = 148;
inline constexpr int CONFIG_ITEM_COUNT = 7;
inline constexpr size_t CONFIG_ITEM_NAME_LENGTH = 20;
inline constexpr int16_t COLOUR_SCREEN_ATTRIBUTE = 48;  // black on cyan
inline constexpr int16_t MONO_SCREEN_ATTRIBUTE = 112;   // black on white

// The default item names, slot 1 first.
inline constexpr std::string_view kDefaultItemNames[CONFIG_ITEM_COUNT] = {
    "Diary", "Pinboard", "Birthday", "Wedding-day", "Anniversary", "Sports", "Foundation"};

// The record as it lies in the file: all text in code page 437. A flag is
// its value as signed decimal text, "-1" or " 0"; an item name is blank
// padded on the right.
struct ConfigRecord {
    char ColourFlag[2];      // ColourScreen
    char SoundFlag[2];       // SoundOn
    char AlarmFlag[2];       // MakeAlarm
    char DateFormatFlag[2];  // DateFormat: -1 day first, 0 month first
    char ItemNames[CONFIG_ITEM_COUNT][CONFIG_ITEM_NAME_LENGTH];

    // From the bytes of record 1, zero-padded or cut to 148 bytes.
    static ConfigRecord FromBytes(std::string_view bytes);
    // Current ColourScreen and SoundOn, MakeAlarm -1, DateFormat 0 and the
    // default item names.
    static ConfigRecord Fresh(const toolkit::SharedValues& v);
    std::string ToBytes() const;

    // The four flags as the program reads them back.
    void TakeFlags(toolkit::SharedValues& v) const;
    // The four flags replaced by the current values.
    void PutFlags(const toolkit::SharedValues& v);

    // Item name of a slot 1 to 7, the 20 bytes as stored.
    std::string ItemName(int slot) const;
    // Blank padded or cut to 20 bytes; other slots are refused.
    void SetItemName(int slot, std::string_view name);
};
static_assert(sizeof(ConfigRecord) == CONFIG_RECORD_LENGTH);

// A two-character flag field taken as a number: leading blanks skipped, a
// field that does not start with a number reads as 0, rounded to 16 bits.
int16_t ReadFlagField(std::string_view field);

// Sets the four flags from the file when it is there (the colour mode from
// the video adapter and sound on when it is not), then ScreenAttribute.
void ReadConfig(toolkit::Toolkit& tk, const std::string& configFilePath, int16_t& screenAttribute);
// Puts the current flags into the file, keeping its item names; a missing
// file is created with MakeAlarm and DateFormat reset (also in memory) and
// the default item names.
void WriteConfig(toolkit::Toolkit& tk, const std::string& configFilePath);
// A fresh file in place of the old one, which goes only as the new one
// takes its place.
void RecreateConfig(toolkit::Toolkit& tk, const std::string& configFilePath);

// The Config menu. Each sets its flag, writes the file, builds the menu bar
// anew with its check marks and draws the desktop.
void SelectColourScreen(toolkit::Toolkit& tk, const std::string& configFilePath,
                        int16_t& screenAttribute);
void SelectMonochromeScreen(toolkit::Toolkit& tk, const std::string& configFilePath,
                            int16_t& screenAttribute);
void SelectSoundOn(toolkit::Toolkit& tk, const std::string& configFilePath);
void SelectSoundOff(toolkit::Toolkit& tk, const std::string& configFilePath);
void SetMakeAlarm(toolkit::Toolkit& tk, const std::string& configFilePath, int16_t value);
// The two option buttons DD/MM/YYYY and MM/DD/YYYY; an accepted choice sets
// DateFormat and writes the file, a cancelled one changes nothing.
void ChooseDateFormat(toolkit::Toolkit& tk, const std::string& configFilePath);

}  // namespace core
