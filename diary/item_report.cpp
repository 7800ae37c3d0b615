// The printed item report.

#include "diary/item_report.h"

#include "core/dates.h"
#include "core/device_services.h"
#include "core/main_menu.h"
#include "core/message_box.h"
#include "core/sort.h"
#include "diary/item_list.h"
#include "platform/runtime_failure.h"
#include "toolkit/toolkit.h"

namespace diary {

namespace {

// Builds the report of one item as a single text and sends it to the printer in one job.
// PrintDiaryReport tests the printer first, then lets the user choose an item through
// ChooseDiaryItem, reads the diary file and passes its bytes to ItemReportText, which formats each
// matching record with ItemReportLine.
constexpr const char* kLineEnd = "\r\n";
constexpr char kFormFeed = 12;
constexpr int kLpt1 = 1;

std::string FrequencyWord(const DiaryRecord& record) {
    // Tested before the letter, so a pinboard note reads "Permanent" whatever its frequency says.
    if (core::DayNumberToDate(record.DayNumber()).year == PINBOARD_YEAR) return "Permanent";
    if (record.Frequency == "J") return "Yearly";
    if (record.Frequency == "E") return "Once";
    return record.Frequency;
}

std::string Rule() { return std::string("  ") + std::string(72, '-') + "  "; }

}  // namespace

// The fixed widths keep the columns under the heading written by ItemReportText, so the two must
// change together. The frequency word varies in length and therefore comes last.
std::string ItemReportLine(const DiaryRecord& record, int16_t dateFormat) {
    return std::string("  ") + core::PadRight(DisplayDateText(record.DayNumber(), dateFormat), DATE_TEXT_WIDTH) +
           " " + FitText(record.AlarmTime, ALARM_WIDTH) + " " + FitText(record.Name, NAME_WIDTH) +
           " " + FrequencyWord(record);
}

std::string ItemReportText(std::string_view diaryBytes, std::string_view item, int16_t dateFormat) {
    // Fitted to the item's width because the comparison below includes the padding. It is not put
    // in capitals here: an item passed in small letters matches no record.
    const std::string chosen = FitText(item, ITEM_WIDTH);
    std::string text;
    auto line = [&text](const std::string& s) {
        text += s;
        text += kLineEnd;
    };
    line(Rule());
    line("                                NORVANE 4.1");
    line("");
    line("     Report file-contents : " + chosen);
    line("");
    line(Rule());
    line("  Date       Time  Name                           Frequency");
    line("");
    const int64_t n = WholeRecordCount(diaryBytes.size());
    for (int64_t i = 1; i <= n; ++i) {
        const DiaryRecord r = DiaryRecord::FromBytes(RecordBytes(diaryBytes, i));
        if (UpperCase(r.Item) == chosen) line(ItemReportLine(r, dateFormat));
    }
    line(std::string(1, kFormFeed));
    return text;
}

void PrintDiaryReport(toolkit::Toolkit& tk, const std::string& diaryFilePath, int16_t& status) {
    platform::Machine& m = tk.machine;
    // Asked before the chooser opens, so the user doesn't pick an item in vain.
    if (!core::IsPrinterReady(m, kLpt1)) {
        core::PlayErrorTones(tk);
        core::ShowMessageBox(tk, toolkit::TextMode::PlainLine, "| Printer not ready !",
                             toolkit::Rect{9, 25, 12, 50}, toolkit::GetSchemeWhiteOnRed(tk.shared),
                             "OK");
        return;
    }
    std::string item;
    // A status of its own, so that the caller's is left alone when an item was chosen.
    int16_t chooser = core::STATUS_DONE;
    ChooseDiaryItem(tk, diaryFilePath, item, chooser);
    if (chooser != core::STATUS_DONE) {
        status = chooser;
        return;
    }
    const std::string text =
        ItemReportText(ReadDiaryFile(m.dos(), diaryFilePath), item, tk.shared.DateFormat);
    // The whole report is one job: a printer that stops taking it, or a
    // printing command that ends before it has read it all, fails the print.
    if (!m.printerWrite(text) || !m.printerEndJob())
        throw platform::RuntimeFailure(platform::FAIL_DEVICE_IO, "printer");
}

}  // namespace diary
