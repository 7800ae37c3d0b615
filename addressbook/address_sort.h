#pragma once
// The address sort: the whole file in the order of the chosen fields. The
// key of an entry is the texts of the chosen fields, without trailing
// blanks, joined in rank order, compared without regard to the case of a
// to z; whole records change places, memo links with them.

#include <cstdint>
#include <string>

#include "core/commands.h"

namespace addressbook {

struct AddressBook;
struct AddressRecord;

// The sort key of an entry for a field order (ranks 1 to count), its
// letters a to z folded to A to Z.
std::string SortKey(const AddressRecord& record, const core::FieldOrderList& fieldOrder,
                    int16_t count);

// The spinner's text at the n-th comparison (from 1): "\\", "|", "/" and
// the horizontal line in turn.
std::string SpinnerText(int64_t comparison);

// Sorts the address file by the comb sort, showing a spinner that turns
// once per comparison and "Ready!" at the end. The records are sorted in
// memory with the file held, and the file is replaced once, so a failure
// leaves it as it was. status STATUS_DONE sorted; STATUS_FILE_EMPTY when
// the file is missing or holds fewer than two entries.
void SortAddressFile(AddressBook& book, const std::string& addressFilePath,
                     const core::FieldOrderList& fieldOrder, int16_t count, int16_t selectionResult,
                     int16_t& status);

}  // namespace addressbook
