#pragma once
// The field selection: a list of the fourteen address fields in which the
// user marks some in an order. Each field marked gets the next rank;
// unmarking one closes the gap in the ranks. Sort takes the result as its
// key, the WordPerfect merge as the fields of each merge record and the
// text export as its columns.

#include <cstdint>
#include <functional>
#include <string>

#include "core/commands.h"

namespace toolkit {
class Toolkit;
}

namespace addressbook {

using core::FieldOrderList;

// A selection line: the field's 13-character label, then for a chosen field
// a blank and its rank.
std::string SelectionLine(int field, int16_t rank);

// Runs the selection window titled "Sort", "Mail-Merge" or "Export".
// fieldOrder[k - 1] is the rank of field k (0 when not chosen), count the
// number of chosen fields; result -1 when cancelled or nothing was chosen,
// 0 otherwise. openHelp opens the help box beside the window; empty, it is
// ShowFieldSelectionHelp. The window and the help box close together.
void SelectFieldOrder(toolkit::Toolkit& tk, FieldOrderList& fieldOrder, const std::string& title,
                      int16_t& count, int16_t& result,
                      const std::function<void()>& openHelp = {});

// The help box of the selection, left open.
void ShowFieldSelectionHelp(toolkit::Toolkit& tk);

}  // namespace addressbook
