#pragma once
// Writing the export files: the dBASE III table, the Lotus worksheet, the
// WordPerfect merge file and the fixed-width text file, from the entries of
// a source read one at a time. Each file is written beside the file of its
// name and takes that name only when it is complete, so a failure or a kill
// leaves an existing file as it was; as a file the program makes again
// whenever it is asked, it does not wait for the disk. Failures are
// run-time failures.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "addressbook/export_formats.h"

namespace platform {
class Dos;
struct DosDate;
}  // namespace platform

namespace addressbook {

// The entries to write: their count and entry r (1 to count) as its
// record's 335 bytes, valid until the next read. Read in ascending order.
struct EntrySource {
    int32_t count = 0;
    std::function<std::string_view(int32_t)> read;
};

// Every entry as a record of the table; the header bears the date.
void WriteDbaseFile(platform::Dos& dos, const std::string& name, const EntrySource& entries,
                    const platform::DosDate& date);
// The titles in row 0 and every entry in rows 1 to count.
void WriteLotusFile(platform::Dos& dos, const std::string& name, const EntrySource& entries);

// The lines of the merge file (the entries that pass the mailing-list
// filter) or, with ascii set, of the text export (every entry, fields at
// full width); each line ended by CR LF. Gives the number of lines. When
// no line was written, no file of the name is left.
struct LineExport {
    core::FieldOrderList order{};
    int count = 0;          // fields chosen
    bool ascii = false;     // the text export
    MergeSeparators separators;
    std::string filter;     // the mailing list, padded with blanks to 20
};
int32_t WriteLineFile(platform::Dos& dos, const std::string& name, const EntrySource& entries,
                      const LineExport& how);

}  // namespace addressbook
