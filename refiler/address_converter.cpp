// The address-file converter.

#include "refiler/address_converter.h"

#include <new>

#include "core/error_handler.h"
#include "core/file_services.h"
#include "core/working_files.h"
#include "platform/file.h"
#include "platform/machine.h"
#include "platform/runtime_failure.h"
#include "refiler/address_layouts.h"

namespace refiler {

namespace {

using platform::Access;
using platform::File;
using platform::Share;

const char* const kWorkFile = "ADRES40.FIL";
const char* const kOldCopy = "NRVADRES.OLD";
const std::string kStars(37, '*');

std::string CopyReport(const std::string& from, const std::string& to) {
    std::string line = "        1 file(s) copied: ";
    line += from;
    line += " to ";
    line += to;
    return line;
}

int Convert(platform::Machine& m, std::string& step) {
    platform::Dos& dos = m.dos();
    step = "locating the address file";
    core::WorkingFiles files;
    core::LocateWorkingFiles(m, files);
    const std::string& address = files.AddressFilePath;
    // A run that was killed while it wrote a copy left the copy's work file
    // beside NRVADRES.OLD or the address file; one another running program
    // still writes stays.
    dos.removeStaleWorkFiles(kOldCopy);
    dos.removeStaleWorkFiles(address);

    if (core::CountMatchingFiles(dos, address) == 0) {
        m.consoleLine("NRVADRES.FIL not found ");
        return 0;
    }
    // Held open, and so unchanged by others, until its converted form has
    // taken its place.
    step = "reading NRVADRES.FIL";
    File source = File::Open(dos, address, Access::Read, Share::DenyWrite);
    if (source.recordCount(OLD_ADDRESS_RECORD_LENGTH) < 1) {
        m.consoleLine("File is empty, nothing to do!");
        return 0;
    }
    const std::string old = source.readAll();
    const int16_t first = static_cast<int16_t>(static_cast<uint8_t>(old[0]) |
                                               static_cast<uint8_t>(old[1]) << 8);
    if (first == 0 || first == -1) {
        // A run killed after the converted records took the address file's
        // place left them in ADRES40.FIL as well; only such a copy goes.
        if (core::CountMatchingFiles(dos, kWorkFile) != 0) {
            std::string left;
            {
                File work = File::Open(dos, kWorkFile, Access::Read, Share::DenyWrite);
                left = work.readAll();
            }
            if (left == old) platform::ThrowIfDosError(dos.remove(kWorkFile), kWorkFile);
        }
        m.consoleLine("Record-layout is already correct..");
        return 0;
    }

    // Every record the rounded count holds: a trailing part of more than
    // half a record is the last one, blank-padded (ConvertOldRecord). A part
    // of half a record or less is left out and stays in the saved old file.
    const size_t whole = old.size() / OLD_ADDRESS_RECORD_LENGTH;
    const size_t part = old.size() % OLD_ADDRESS_RECORD_LENGTH;
    const bool partCounts = 2 * part > OLD_ADDRESS_RECORD_LENGTH;
    const size_t count = partCounts ? whole + 1 : whole;
    std::string converted;
    converted.reserve(count * ADDRESS_RECORD_LENGTH);
    for (size_t i = 0; i < count; ++i)
        converted += ConvertOldRecord(old.substr(i * OLD_ADDRESS_RECORD_LENGTH,
                                                 OLD_ADDRESS_RECORD_LENGTH));

    // A work file left from an earlier run goes first, so that none of its
    // records come back, and so does a link in its place (never what the
    // link names); the new one is made afresh.
    step = "writing ADRES40.FIL";
    platform::RemoveIfPresent(dos, kWorkFile);
    {
        File work = File::CreateNew(dos, kWorkFile, Share::DenyWrite);
        work.write(converted);
        work.close();
    }
    if (part > 0 && !partCounts) {
        std::string line = "The last ";
        line += std::to_string(part);
        line += " bytes of NRVADRES.FIL are no whole record and were left out.";
        m.consoleLine(line);
    }

    m.consoleLine("DOS INFO:");
    m.consoleLine(kStars);
    // The program's own output: a link in its place is replaced, and what
    // it names is left alone.
    step = "saving NRVADRES.OLD";
    platform::ReplaceFile(dos, kOldCopy, old, false);
    m.consoleLine(CopyReport(address, kOldCopy));

    step = "replacing NRVADRES.FIL";
    std::string back;
    {
        File work = File::Open(dos, kWorkFile, Access::Read, Share::DenyWrite, false);
        back = work.readAll();
    }
    if (back != converted)
        throw platform::RuntimeFailure(platform::FAIL_DEVICE_IO, "ADRES40.FIL reads back changed");
    platform::ReplaceFile(dos, address, back);
    source.close();
    m.consoleLine(CopyReport(kWorkFile, address));

    step = "deleting ADRES40.FIL";
    platform::ThrowIfDosError(dos.remove(kWorkFile), kWorkFile);
    m.consoleLine(kStars);
    m.consoleLine("");
    m.consoleLine("NRVADRES.FIL is now ready for use with Norvane 4.x");
    m.consoleLine("The old file has been renamed to NRVADRES.OLD");
    return 0;
}

}  // namespace

std::string ConvertOldRecord(const std::string& oldRecord) {
    // A short record (the trailing part of a file) is blank where it ends.
    std::string texts = oldRecord.substr(0, OLD_ADDRESS_RECORD_LENGTH);
    texts.resize(OLD_ADDRESS_RECORD_LENGTH, ' ');
    std::string record(ADDRESS_RECORD_LENGTH, '\0');  // MemoPresent 0, MemoPointer 0
    for (const FieldPlace& f : kAddressFields)
        record.replace(f.newOffset, f.width, texts, f.oldOffset, f.width);
    return record;
}

int ConvertAddressFile(platform::Machine& m) {
    // Declared outside the try block so that the handlers can read it. Exceptions other than the
    // two kinds caught here pass on to the caller.
    std::string step;
    try {
        return Convert(m, step);
    } catch (const platform::RuntimeFailure& e) {
        m.consoleLine("REFILER stopped " + step + ": " + core::RuntimeErrorText(e.code()));
    } catch (const std::bad_alloc&) {
        m.consoleLine("REFILER stopped " + step + ": " +
                      core::RuntimeErrorText(platform::FAIL_OUT_OF_MEMORY));
    }
    return 255;
}

}  // namespace refiler
