/*
 * Gives the diary tests a machine with a set clock and a screen side that answers from prepared
 * queues and logs what it was asked. Rig builds the machine first, then FakeUi on top of it, then
 * the DiaryServices that a test passes to the code it checks. A test fills the queues and writes
 * its diary before the call, then reads the logs and the files on the drive afterwards. Rec and
 * Pad build the fixed-width bytes such files hold.
 */
#pragma once
// A headless machine at a chosen date and time with drive C: on a temporary
// directory (testsupport::MachineRig), the shared values, and a screen side
// that records what the diary asked of it.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/sort.h"
#include "diary/alarm_handoff.h"
#include "diary/diary_file.h"
#include "diary/diary_ui.h"
#include "diary/report_scan.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "tests/support/machine_rig.h"

namespace diarytest {

// Boxes, windows and questions share the one log named calls, so their order can be checked across
// kinds. The status texts and the list lines go to vectors of their own and leave no entry in that
// order.
class FakeUi : public diary::DiaryUi {
public:
    explicit FakeUi(platform::Machine& m) : machine_(m) {}

    int ShowMessageBox(const diary::BoxRequest& box) override {
        messageBoxes.push_back(box);
        calls.push_back("message:" + box.Text);
        if (messageAnswers.empty()) return 1;
        const int answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    int ShowNoticeBox(const diary::BoxRequest& box) override {
        noticeBoxes.push_back(box);
        calls.push_back("notice:" + box.Text);
        // The length of the tone log at this moment tells tones sounded before the box from those
        // sounded after it.
        tonesAtNotice = machine_.toneLog().size();
        return 1;
    }
    void PlayErrorTones() override { calls.push_back("error tones"); }
    void OpenStatusWindow(const std::string& text) override { calls.push_back("status:" + text); }
    void CloseStatusWindow() override { calls.push_back("close status"); }
    void OpenStatusWindowAt(toolkit::Rect, diary::BoxColours) override {
        calls.push_back("status window");
    }
    void WriteStatusText(int row, int column, const std::string& text) override {
        statusTexts.push_back(std::to_string(row) + "," + std::to_string(column) + ":" + text);
    }
    void ClearStatusWindow() override { statusTexts.push_back("(cleared)"); }
    void OpenReportList(const std::string& heading) override {
        calls.push_back("list:" + heading);
    }
    void WriteReportListLine(int row, const std::string& text) override {
        listLines.push_back(std::to_string(row) + "|" + text);
    }
    std::string AskForMorePage() override {
        calls.push_back("more?");
        // An empty queue gives an empty reply; calling front() on an empty deque would be
        // undefined.
        if (moreAnswers.empty()) return "";
        std::string a = moreAnswers.front();
        moreAnswers.pop_front();
        return a;
    }
    void CloseReportList() override { calls.push_back("close list"); }
    void ShowDiaryNotFound() override { calls.push_back("diary not found"); }
    bool ShowBootReporter(diary::BootReport& report) override {
        calls.push_back("reporter");
        reporterLines = report.Lines;
        reporterAlarmCount = report.Alarms.Count;
        // This has to come before the marker is written below, so that frqAtHandOver holds what
        // the caller left behind. The text "(missing)" keeps an absent file apart from an empty
        // one.
        frqAtHandOver = testsupport::FileExists(frqHostPath)
                            ? testsupport::ReadFileBytes(frqHostPath)
                            : std::string("(missing)");
        // As the reporter is left, it writes the once-a-day marker.
        diary::WriteOnceADayMarker(machine_.dos(), report.FrqFilePath,
                                   machine_.clock().getDate());
        return reporterAnswer;
    }

    std::vector<std::string> calls;
    std::vector<diary::BoxRequest> messageBoxes;
    std::vector<diary::BoxRequest> noticeBoxes;
    std::vector<std::string> listLines;
    std::vector<std::string> statusTexts;
    // Answers of the message boxes in turn; 1 once they are used up.
    std::deque<int> messageAnswers;
    std::deque<std::string> moreAnswers;
    size_t tonesAtNotice = 0;
    // The reporter.
    bool reporterAnswer = false;
    std::string frqHostPath;
    std::vector<diary::ReportLine> reporterLines;
    // Stays at -1 until the reporter is shown, which sets that apart from a report with 0 alarms.
    int reporterAlarmCount = -1;
    std::string frqAtHandOver;

private:
    platform::Machine& machine_;
};

struct Rig : testsupport::MachineRig {
    explicit Rig(int year = 2026, int month = 12, int day = 27, int hour = 10, int minute = 0)
        : MachineRig({.clock = {year, month, day, hour, minute}, .pollBudget = 100000}) {
        ui = std::make_unique<FakeUi>(*machine);
        services = std::make_unique<diary::DiaryServices>(
            diary::DiaryServices{*machine, shared, *ui});
        // FakeUi is not told the directory when it is built, so the path is set here, before
        // ShowBootReporter can need it.
        ui->frqHostPath = dir.file("NORVAN.FRQ");
    }

    // Members are destroyed in reverse order: services, then ui, then shared, and the base with
    // the machine last. FakeUi holds a reference to the machine, so the machine must outlive it.
    toolkit::SharedValues shared;
    std::unique_ptr<FakeUi> ui;
    std::unique_ptr<diary::DiaryServices> services;
};

// The 63 bytes of a record of a date.
inline std::string Rec(int year, int month, int day, const std::string& alarm,
                       const std::string& name, const std::string& item, const std::string& freq) {
    diary::DiaryRecord r;
    r.DayKey = diary::MakeDayKey(core::DateToDayNumber(static_cast<int16_t>(year),
                                                       static_cast<int16_t>(month),
                                                       static_cast<int16_t>(day)));
    r.AlarmTime = alarm;
    r.Name = name;
    r.Item = item;
    r.Frequency = freq;
    return r.ToBytes();
}

// A text blank-padded to a width.
inline std::string Pad(const std::string& text, size_t width) {
    return core::PadRight(text, static_cast<int>(width));
}

}  // namespace diarytest
