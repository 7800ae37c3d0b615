// The diary sort and the rewrites from the lists' rows.

#include "diary/diary_rewrite.h"

#include "core/progress_picture.h"
#include "core/sort.h"
#include "platform/file.h"

namespace diary {

namespace {

// Rows 22 to 24 go back under the cyclist also when the sort fails.
class CyclistRows {
public:
    explicit CyclistRows(core::ProgressPicture& picture) : picture_(picture) {}
    ~CyclistRows() { picture_.RestoreRows(); }
    CyclistRows(const CyclistRows&) = delete;
    CyclistRows& operator=(const CyclistRows&) = delete;

private:
    core::ProgressPicture& picture_;
};

// Tones from 2000 Hz to 3000 Hz in steps of 150 Hz, 0.1 clock tick each.
void PlaySweep(platform::Machine& m, bool rising) {
    if (rising) {
        // The steps do not meet the upper end: rising gives seven tones, 2000 to 2900 Hz, and
        // falling gives seven, 3000 to 2100 Hz.
        for (int f = 2000; f <= 3000; f += 150) m.tone(f, 0.1);
    } else {
        for (int f = 3000; f >= 2000; f -= 150) m.tone(f, 0.1);
    }
}

bool EndsWith(std::string_view text, std::string_view tail) {
    // The length is compared first, since the subtraction would wrap around for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

BoxRequest DoneReorganizingBox() {
    return MakeBox(toolkit::Rect{16, 25, 19, 50}, BoxColours::OwnColours, DONE_REORGANIZING_TEXT);
}

void SortDiaryRecords(std::vector<std::string>& records, core::ProgressPicture& picture) {
    // Characters 1 to 12 are the 7 of the day key and the 5 of the alarm time. Diary days from
    // 1800 to 2099 have seven-digit numbers, so their text order is their date order, and "00:00"
    // puts events without an alarm first in their day.
    core::CombSortDiary(records, static_cast<int>(records.size()), 1, 12, picture);
}

void ReplaceDiaryFile(platform::Dos& dos, const std::string& path, const std::string& bytes) {
    platform::ReplaceFile(dos, path, bytes);
}

DiaryRecord RecordFromDisplayRow(DiaryRow& row, int16_t dateFormat) {
    DiaryRecord r;
    r.AlarmTime = row.AlarmTime;
    r.Name = row.Name;
    r.Item = row.Item;
    r.Frequency = row.Frequency;
    if (RowKeepsLoadedKey(row, dateFormat)) {
        // The unreadable key goes back as it was, and the row's DateText stays untouched, so a
        // later rewrite recognizes the row again.
        r.DayKey = row.LoadedKey;
        return r;
    }
    // Padded to 10 characters, so that the cuts at position 5 below stay inside the text.
    std::string text = FitText(row.DateText, DATE_TEXT_WIDTH);
    if (text.find(PINBOARD_MARKER) != std::string::npos)
        text = dateFormat == -1 ? "31-12-2099" : "12-31-2099";
    // A date without a year gets 1900 before it is converted: "01/01" and five blanks becomes
    // "01/01/1900", day number 2415021.
    if (text.substr(5) == "     ") text = text.substr(0, 5) + "/1900";
    r.DayKey = MakeDayKey(DisplayDateToDayNumber(text, dateFormat));
    // The row shows its date as the list did.
    if (text.find("2099") != std::string::npos) {
        text = PINBOARD_MARKER;
    } else if (EndsWith(text, "/1900")) {
        text = text.substr(0, 5) + "     ";
    }
    // The row is changed here, which is why the display rows are passed around as non-const.
    row.DateText = text;
    return r;
}

DiaryRecord RecordFromKeyedRow(const DiaryRow& row) {
    DiaryRecord r;
    // A converted row has a blank before its number. Left in, " 2488069" would be cut to seven
    // characters in the record and lose its last digit.
    r.DayKey = toolkit::LeftTrimmed(row.DateText);
    // An unreadable key kept by ConvertRowDatesToKeys goes back as it was.
    if (!row.LoadedKey.empty() && row.DateText == row.LoadedKey) r.DayKey = row.LoadedKey;
    r.AlarmTime = row.AlarmTime;
    r.Name = row.Name;
    r.Item = row.Item;
    r.Frequency = row.Frequency;
    return r;
}

void SortDiaryFile(DiaryServices& s, const std::string& path) {
    platform::Machine& m = s.machine;
    // Held deny-write from the read to the replacement: an event another
    // user appended in between would be lost.
    platform::Rewrite file(m.dos(), path);
    const std::string& bytes = file.contents();
    // Whole records only: 130 bytes give two records, and the last 4 bytes are not carried over.
    const int64_t n = WholeRecordCount(bytes.size());
    std::vector<std::string> records;
    records.reserve(static_cast<size_t>(n));
    for (int64_t i = 1; i <= n; ++i) records.emplace_back(RecordBytes(bytes, i));

    s.ui.OpenStatusWindow(SORT_STATUS_TEXT);
    core::ProgressPicture picture(m.screen());
    {
        // Declared in a block of its own, so the rows come back after the status window is closed,
        // and also when the sort or the replacement throws.
        CyclistRows restore(picture);
        SortDiaryRecords(records, picture);
        std::string sorted;
        sorted.reserve(records.size() * DIARY_RECORD_LENGTH);
        for (const std::string& r : records) sorted += r;
        // The new contents go in with one call, after the sort is complete. The tones and the
        // notice follow it, so a failed replacement is not announced as done.
        file.replace(sorted);

        if (s.shared.SoundOn == -1) PlaySweep(m, true);
        s.ui.ShowNoticeBox(DoneReorganizingBox());
        if (s.shared.SoundOn == -1) PlaySweep(m, false);
        s.ui.CloseStatusWindow();
    }
}

bool ReplaceDiaryIfUnchanged(platform::Dos& dos, const std::string& path,
                             const std::string& loaded, const std::string& bytes) {
    if (!DiaryFileExists(dos, path)) return false;
    platform::Rewrite file(dos, path);
    // The comparison covers the complete contents, a trailing fragment included, and runs while
    // the file is held.
    if (file.contents() != loaded) return false;
    file.replace(bytes);
    return true;
}

BoxRequest DiaryChangedBox() {
    return MakeBox(toolkit::Rect{9, 15, 15, 64}, BoxColours::WhiteOnRed,
                   "|The diary-file was changed by another user|"
                   "while you were working on it.||Your change has not been saved.");
}

void ShowDiaryChangedByOtherUser(DiaryServices& s) {
    s.ui.PlayErrorTones();
    s.ui.ShowMessageBox(DiaryChangedBox());
}

std::string BytesOfDisplayRows(std::span<DiaryRow> rows, int16_t dateFormat) {
    std::string bytes;
    bytes.reserve(rows.size() * DIARY_RECORD_LENGTH);
    for (DiaryRow& row : rows)
        if (row.RecordNo != 0) bytes += RecordFromDisplayRow(row, dateFormat).ToBytes();
    return bytes;
}

std::string BytesOfKeyedRows(std::span<const DiaryRow> rows) {
    std::string bytes;
    bytes.reserve(rows.size() * DIARY_RECORD_LENGTH);
    for (const DiaryRow& row : rows)
        if (row.RecordNo != 0) bytes += RecordFromKeyedRow(row).ToBytes();
    return bytes;
}

namespace {

// The whole file anew when it is still the one loaded, and the notice that says so.
bool RewriteIfUnchanged(DiaryServices& s, const std::string& path, std::string& loaded,
                        std::string bytes) {
    if (!ReplaceDiaryIfUnchanged(s.machine.dos(), path, loaded, bytes)) {
        ShowDiaryChangedByOtherUser(s);
        return false;
    }
    // From now on the file just written is the one to compare with. Without this the next rewrite
    // from the same list would take its own change for another user's. After a refusal loaded
    // stays as it was.
    loaded = std::move(bytes);
    s.ui.ShowNoticeBox(DoneReorganizingBox());
    return true;
}

}  // namespace

bool RewriteDiaryFromRows(DiaryServices& s, std::span<DiaryRow> rows, const std::string& path,
                          std::string& loaded) {
    // The bytes are built before the file is compared, so the rows are back in display form even
    // when the rewrite is refused.
    return RewriteIfUnchanged(s, path, loaded, BytesOfDisplayRows(rows, s.shared.DateFormat));
}

bool RewriteDiaryAfterChange(DiaryServices& s, std::span<const DiaryRow> rows,
                             const std::string& path, std::string& loaded) {
    // DateText goes into the key unparsed here, so the dates must have been converted first;
    // "24/12/2024" would end up as the key "24/12/2".
    return RewriteIfUnchanged(s, path, loaded, BytesOfKeyedRows(rows));
}

}  // namespace diary
