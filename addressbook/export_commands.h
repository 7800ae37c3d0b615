#pragma once
// The Addresses commands Mail-Merge and Export with their dialogs: the
// platform choice and the MS-Word name dialog, the WordPerfect merge dialog,
// the export dialog with its three formats, and the result boxes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "addressbook/address_file.h"

namespace toolkit {
class Toolkit;
}

namespace addressbook {

// The text export when it is the writer's mode; any other mode runs the
// merge dialog.
inline constexpr int16_t MERGE_MODE_ASCII = 9;

// The field selection the merge and the text export run: the order list,
// the title, the count chosen and the result (-1 cancelled or nothing).
using FieldSelection = std::function<void(core::FieldOrderList& order, const std::string& title,
                                          int16_t& count, int16_t& result)>;

// What the commands share: the toolkit, the address book's working data
// (the last entry read, the merge's and the export's field selections),
// the program's own files, which no export may overwrite, and the field
// selection.
struct ExportContext {
    toolkit::Toolkit& tk;
    AddressWorkData& data;
    std::vector<std::string> ownFiles;
    FieldSelection selectFields;
};

// Addresses > Mail-Merge: MergePlatform 1 MS-Word, 2 WordPerfect. status
// STATUS_FILE_EMPTY when the WordPerfect merge finds the address file missing
// or empty.
void RunMailMerge(ExportContext& c, int16_t& mergePlatform, const std::string& addressPath,
                  int16_t& status);
// The "Merge MS-WORD" dialog: the name comes back upper-cased (a host path,
// which begins with "/", as typed); cancelled is set when the user
// cancelled or left the name empty.
void AskMergeFileName(toolkit::Toolkit& tk, std::string& name, bool& cancelled);
// The WordPerfect merge file (with its dialog) or, in MERGE_MODE_ASCII, the
// text export to name. mode := -1 when the dialog was cancelled, else 0;
// status STATUS_FILE_EMPTY when the address file is missing or holds no
// entry.
void WriteMergeFile(ExportContext& c, const std::string& addressPath, const std::string& name,
                    const core::FieldOrderList& order, int16_t count, int16_t& mode,
                    int16_t& status);
// The help box beside the text export's field selection, left open.
void ShowTextExportHelp(toolkit::Toolkit& tk);

// Addresses > Export: dBASE III, Lotus 1-2-3 or text. status
// STATUS_FILE_EMPTY when the address file is missing or holds no entry;
// selectionResult -1 when cancelled.
void ExportAddresses(ExportContext& c, const std::string& addressPath, int16_t& selectionResult,
                     int16_t& status);
// Every entry as a dBASE III table, or as a worksheet, and the result box.
void ExportDbase(ExportContext& c, const std::string& addressPath, const std::string& name);
void ExportLotus(ExportContext& c, const std::string& addressPath, const std::string& name);

}  // namespace addressbook
