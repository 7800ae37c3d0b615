#include "addressbook/export_files.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/file.h"

namespace addressbook {

namespace {

// Collects the bytes of a file and hands them on in large pieces. The file
// is the program's output, never written through a link at its name: a link
// there is replaced by the new file and what it names is left alone.
class Output {
public:
    Output(platform::Dos& dos, const std::string& name)
        : staleRemoved_(dos.removeStaleWorkFiles(name)),
          file_(dos, name, false, platform::Durability::Unsynced) {
        buffer_.reserve(kPiece + 1024);
    }
    // The bytes still to go; Next hands them on once there are enough.
    std::string& Bytes() { return buffer_; }
    void Next() {
        if (buffer_.size() >= kPiece) Flush();
    }
    void Commit() {
        Flush();
        file_.commit();
    }

private:
    static constexpr size_t kPiece = 64 * 1024;
    void Flush() {
        if (!buffer_.empty()) file_.write(buffer_);
        buffer_.clear();
    }
    // An export cut short (the program killed while it wrote) left its work
    // file beside the export file, in a directory the start-up may not clean:
    // it goes before the new one is made.
    int staleRemoved_;
    platform::Replacement file_;
    std::string buffer_;
};

}  // namespace

void WriteDbaseFile(platform::Dos& dos, const std::string& name, const EntrySource& entries,
                    const platform::DosDate& date) {
    Output out(dos, name);
    const int32_t n = std::max<int32_t>(entries.count, 0);
    out.Bytes() += DbaseHeader(static_cast<uint32_t>(n), date);
    for (int32_t r = 1; r <= n; ++r) {
        AppendDbaseRecord(out.Bytes(), entries.read(r));
        out.Next();
    }
    out.Bytes() += DBASE_END_OF_FILE;
    out.Commit();
}

void WriteLotusFile(platform::Dos& dos, const std::string& name, const EntrySource& entries) {
    Output out(dos, name);
    const int32_t n = std::max<int32_t>(entries.count, 0);
    out.Bytes() += LotusStart();
    for (int k = 1; k <= EXPORT_FIELD_COUNT; ++k)
        AppendLotusCell(out.Bytes(), k - 1, 0, LotusTitleText(k), n == 0 && k == EXPORT_FIELD_COUNT);
    for (int32_t r = 1; r <= n; ++r) {
        const std::string_view record = entries.read(r);
        for (int k = 1; k <= EXPORT_FIELD_COUNT; ++k)
            AppendLotusCell(out.Bytes(), k - 1, r, FieldBytes(record, k),
                            r == n && k == EXPORT_FIELD_COUNT);
        out.Next();
    }
    out.Commit();
}

int32_t WriteLineFile(platform::Dos& dos, const std::string& name, const EntrySource& entries,
                      const LineExport& how) {
    int32_t written = 0;
    {
        Output out(dos, name);
        const std::vector<int> fields = FieldsInRankOrder(how.order, how.count);
        const MailListFilter filter(how.filter);
        for (int32_t r = 1; r <= entries.count; ++r) {
            const std::string_view record = entries.read(r);
            if (!how.ascii && !filter.Passes(FieldBytes(record, MailList))) continue;
            if (how.ascii)
                AppendTextExportLine(out.Bytes(), record, fields);
            else
                AppendMergeLine(out.Bytes(), record, fields, how.separators);
            out.Bytes() += "\r\n";
            out.Next();
            ++written;
        }
        if (written > 0) out.Commit();
    }
    if (written == 0) {
        // Nothing to export leaves no file of that name behind.
        platform::RemoveIfPresent(dos, name);
    }
    return written;
}

}  // namespace addressbook
