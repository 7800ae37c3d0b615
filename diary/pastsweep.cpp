// Pastsweep and the diary size warning.

#include "diary/pastsweep.h"

#include <optional>

#include "core/dates.h"
#include "core/device_services.h"
#include "core/file_services.h"
#include "core/main_menu.h"
#include "diary/diary_rewrite.h"
#include "platform/file.h"

namespace diary {

namespace {

// Today as DOS writes the date: MM-DD-YYYY.
std::string SystemDateText(const platform::Clock& clock) {
    const platform::DosDate d = clock.getDate();
    std::string year = std::to_string(d.year);
    year.insert(0, year.size() < 4 ? 4 - year.size() : 0, '0');
    return TwoDigits(d.month) + "-" + TwoDigits(d.day) + "-" + year;
}

constexpr std::string_view kHeadingStart = "             ******** Pastsweep on ";

// Where the block of a sweep that was cut short (killed, the power gone)
// after it began to append to the history starts, or -1. Such a sweep left
// the diary as it was, so this run sweeps the same events again: the
// history's last block is then a heading and the beginning of this run's
// lines. It comes off, so that each event stands in the history once.
int64_t CutShortBlockStart(platform::File& his, const std::vector<std::string>& lines) {
    his.seek(0);
    const std::string all = his.readAll();
    // Cut short inside the first characters of its heading.
    const size_t crlf = all.rfind("\r\n");
    const size_t lastLine = crlf == std::string::npos ? 0 : crlf + 2;
    const std::string_view part = std::string_view(all).substr(lastLine);
    if (!part.empty() && part.size() < kHeadingStart.size() && kHeadingStart.starts_with(part))
        return int64_t(lastLine);
    const size_t at = all.rfind(kHeadingStart);
    if (at == std::string::npos) return -1;
    if (at != 0 && (at < 2 || all.compare(at - 2, 2, "\r\n") != 0)) return -1;
    const std::string_view tail = std::string_view(all).substr(at);
    const size_t headingLength = kHeadingStart.size() + 10 + 9;  // date, " ********"
    const size_t end = tail.find("\r\n");
    if (end == std::string_view::npos) return tail.size() <= headingLength ? int64_t(at) : -1;
    if (end != headingLength) return -1;
    std::string expected;
    for (const std::string& line : lines) expected += line + "\r\n";
    const std::string_view rest = tail.substr(end + 2);
    return std::string_view(expected).substr(0, rest.size()) == rest ? int64_t(at) : -1;
}

// The diary split at today: the one-time events of days before it become
// history lines, the other records stay as they were.
struct SweptDiary {
    std::string kept;  // the records that stay, as their bytes
    std::vector<std::string> history;
};

SweptDiary SplitAtToday(const std::string& bytes, int32_t today, int16_t dateFormat) {
    SweptDiary sweep;
    sweep.kept.reserve(bytes.size());
    for (int64_t i = 1, n = WholeRecordCount(bytes.size()); i <= n; ++i) {
        const std::string_view raw = RecordBytes(bytes, i);
        const DiaryRecord record = DiaryRecord::FromBytes(raw);
        if (record.Frequency != "J" && record.DayNumber() < today)
            sweep.history.push_back(HistoryLine(record, dateFormat));
        else
            sweep.kept += raw;
    }
    return sweep;
}

// This run's block at the end of the open history: a heading with today's
// date, then the lines. A last block that a sweep cut short left there
// (cutShort: its work copy was found) is written over. historyLength is
// where the history ended before the block, as soon as that is known, so
// that a failure can cut it back there.
void AppendHistoryBlock(platform::File& his, const std::vector<std::string>& lines,
                        bool cutShort, const platform::Clock& clock, int64_t& historyLength) {
    historyLength = his.size();
    int64_t appendAt = his.tell();
    if (const int64_t from = cutShort ? CutShortBlockStart(his, lines) : -1; from >= 0) {
        his.truncate(from);
        historyLength = appendAt = from;
    }
    his.seek(appendAt);
    platform::WriteTextLine(his, std::string(kHeadingStart) + SystemDateText(clock) + " ********");
    for (const std::string& line : lines) platform::WriteTextLine(his, line);
}

// The kept records through the work copy into the diary's place, and the
// history's block. The work copy stays for the caller to remove.
void WriteSweep(platform::Dos& dos, const platform::Clock& clock, const std::string& diaryFilePath,
                const std::string& historyFilePath, const SweptDiary& sweep) {
    const std::string workPath = PastsweepWorkPath(historyFilePath);
    // Every sweep removes its work copy as it ends, also when it fails: one
    // found here was left by a sweep that did not end.
    const bool cutShort = core::CountMatchingFiles(dos, workPath) != 0;
    platform::RemoveIfPresent(dos, workPath);
    platform::File work = platform::File::CreateNew(dos, workPath, platform::Share::DenyWrite);
    // The history held open up to the diary's replacement: when anything
    // fails before that is done (a full disk), the lines of this run come off
    // again, so that the sweep tried again writes each event in it once.
    std::optional<platform::File> his;
    const bool hadHistory = core::CountMatchingFiles(dos, historyFilePath) != 0;
    int64_t historyLength = 0;
    try {
        work.write(sweep.kept);
        work.close();
        if (!sweep.history.empty()) {
            his.emplace(platform::File::Append(dos, historyFilePath, platform::Share::DenyWrite, false));
            AppendHistoryBlock(*his, sweep.history, cutShort, clock, historyLength);
        }
        // The new contents take the diary's place whole, also when the work
        // copy lies on another drive; a failure leaves the old diary where it
        // was.
        ReplaceDiaryFile(dos, diaryFilePath, sweep.kept);
    } catch (const platform::RuntimeFailure&) {
        try {
            if (his) {
                his->cutBackTo(historyLength);
                his->close();
                if (!hadHistory) platform::RemoveIfPresent(dos, historyFilePath);
            }
            if (work.isOpen()) work.close();
            platform::RemoveIfPresent(dos, workPath);
        } catch (const platform::RuntimeFailure&) {
            // The failure to report is the first one.
        }
        throw;
    }
    if (his) his->close();
}

// The sweep itself, once the user agreed; the number of events that went to
// the history.
int64_t SweepPastEvents(DiaryServices& s, const std::string& diaryFilePath,
                        const std::string& historyFilePath) {
    platform::Dos& dos = s.machine.dos();
    // The diary stays held from the reading to its replacement, so nobody
    // can add a record in between that the new contents would lack; held for
    // writing, so a diary that cannot be written fails before the history
    // takes any of its records.
    platform::File held = platform::File::Open(dos, diaryFilePath, platform::Access::ReadWrite,
                                               platform::Share::DenyWrite);
    const std::string bytes = held.readAll();
    const int32_t today = core::DateToDayNumber(core::GetToday(s.machine.clock()));
    const SweptDiary sweep = SplitAtToday(bytes, today, s.shared.DateFormat);
    WriteSweep(dos, s.machine.clock(), diaryFilePath, historyFilePath, sweep);
    held.close();
    platform::RemoveIfPresent(dos, PastsweepWorkPath(historyFilePath));
    return static_cast<int64_t>(sweep.history.size());
}

}  // namespace

std::string PastsweepWorkPath(const std::string& historyFilePath) {
    return core::SiblingPath(historyFilePath, WORK_COPY_NAME);
}

std::string HistoryLine(const DiaryRecord& record, int16_t dateFormat) {
    return DisplayDateText(record.DayNumber(), dateFormat) + " " + FitText(record.AlarmTime, ALARM_WIDTH) +
           " " + FitText(record.Name, NAME_WIDTH) + " " + FitText(record.Item, ITEM_WIDTH);
}

BoxRequest PastsweepQuestionBox() {
    return MakeBox(toolkit::Rect{9, 17, 19, 63}, BoxColours::WhiteOnLightGreen,
                   std::string("Pastsweep removes all one-time events|") +
                       "that lie in the past and therefore will|" +
                       "never be needed by the Reporter.||" +
                       "Removed records will be appended to an ASCII|" +
                       "text-file <NORVAN.HIS> so you may always|" +
                       "look them up with the DOS-command TYPE|" + "or an other file-viewer.",
                   {"OK", "Stop"});
}

BoxRequest PastsweepResultBox(int64_t freed) {
    return MakeBox(toolkit::Rect{12, 20, 17, 45}, BoxColours::WhiteOnLightGreen,
                   std::string(" | Pastsweep result :| ").append(std::to_string(freed)) +
                       " records freed.");
}

BoxRequest DiarySizeWarningBox() {
    return MakeBox(toolkit::Rect{5, 12, 19, 65}, BoxColours::WhiteOnLightGreen,
                   std::string("                      ATTENTION!||") +
                       "The Norvane diary-file has over 950 records.|" +
                       "Since all records are loaded in memory for optimal|" +
                       "performance there is an absolute maximum to the|" +
                       "number of records ( appr. 1000 ).||" + "Advice:|" +
                       "Choose menu-option 'Diary: Pastsweep' and remove|" +
                       "all absolete one-time event that lie in the past.|" +
                       "Removed entries are appended to a historical file|" +
                       "in ASCII text-format (NORVAN.HIS).");
}

void RunPastsweep(DiaryServices& s, const std::string& diaryFilePath,
                  const std::string& historyFilePath, int16_t& status) {
    platform::Dos& dos = s.machine.dos();
    if (!CheckDiaryBeforeReading(dos, diaryFilePath, status)) return;
    if (WholeRecordCount(ReadDiaryFile(dos, diaryFilePath).size()) < 1) {
        status = core::STATUS_FILE_EMPTY;
        return;
    }
    // Stop (2) keeps the diary; Esc (0) sweeps like OK.
    if (s.ui.ShowMessageBox(PastsweepQuestionBox()) == 2) return;
    const int64_t freed = SweepPastEvents(s, diaryFilePath, historyFilePath);
    s.ui.ShowMessageBox(PastsweepResultBox(freed));
}

void WarnDiarySize(DiaryServices& s, const std::string& diaryFilePath, int64_t& recordCount) {
    platform::Dos& dos = s.machine.dos();
    if (!DiaryFileExists(dos, diaryFilePath)) return;
    platform::File f =
        platform::File::Open(dos, diaryFilePath, platform::Access::Read, platform::Share::DenyWrite);
    recordCount = f.recordCount(DIARY_RECORD_LENGTH);
    f.close();
    if (recordCount <= DIARY_SIZE_WARNING) return;
    core::Chirp(s.machine);
    s.ui.ShowMessageBox(DiarySizeWarningBox());
}

}  // namespace diary
