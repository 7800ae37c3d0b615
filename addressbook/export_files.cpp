#include "addressbook/export_files.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/file.h"

namespace addressbook {

namespace {

constexpr int kMailListField = 7;

// Collects the bytes of a file and hands them on in large pieces. The file
// is the program's output, never written through a link at its name: a link
// there is replaced by the new file and what it names is left alone.
class Output {
public:
    Output(platform::Dos& dos, const std::string& name)
        : staleRemoved_(dos.removeStaleWorkFiles(name)), file_(dos, name, false) {
        buffer_.reserve(kPiece + 1024);
    }
    void Put(const std::string& bytes) {
        buffer_ += bytes;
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
    out.Put(DbaseHeader(static_cast<uint32_t>(n), date));
    for (int32_t r = 1; r <= n; ++r) out.Put(DbaseRecord(entries.read(r)));
    out.Put(std::string(1, DBASE_END_OF_FILE));
    out.Commit();
}

void WriteLotusFile(platform::Dos& dos, const std::string& name, const EntrySource& entries) {
    Output out(dos, name);
    const int32_t n = std::max<int32_t>(entries.count, 0);
    out.Put(LotusStart());
    for (int k = 1; k <= EXPORT_FIELD_COUNT; ++k)
        out.Put(LotusCell(k - 1, 0, LotusTitleText(k), n == 0 && k == EXPORT_FIELD_COUNT));
    for (int32_t r = 1; r <= n; ++r) {
        const FieldTexts fields = entries.read(r);
        for (int k = 1; k <= EXPORT_FIELD_COUNT; ++k)
            out.Put(LotusCell(k - 1, r, LotusEntryText(fields[static_cast<size_t>(k - 1)]),
                              r == n && k == EXPORT_FIELD_COUNT));
    }
    out.Commit();
}

int32_t WriteLineFile(platform::Dos& dos, const std::string& name, const EntrySource& entries,
                      const LineExport& how) {
    int32_t written = 0;
    {
        Output out(dos, name);
        for (int32_t r = 1; r <= entries.count; ++r) {
            const FieldTexts fields = entries.read(r);
            if (!how.ascii &&
                !PassesMailListFilter(fields[kMailListField - 1], how.filter))
                continue;
            std::string line = how.ascii ? TextExportLine(fields, how.order, how.count)
                                         : MergeLine(fields, how.order, how.count, how.separators);
            line += "\r\n";
            out.Put(line);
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
