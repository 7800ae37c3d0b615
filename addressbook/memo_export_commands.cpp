// The memo and export hooks.

#include "addressbook/memo_export_commands.h"

#include "addressbook/address_book.h"
#include "addressbook/export_commands.h"
#include "addressbook/export_names.h"
#include "addressbook/field_selection.h"
#include "addressbook/memo_editor.h"
#include "addressbook/memo_file.h"
#include "core/pair_copies.h"
#include "core/program.h"

namespace addressbook {

namespace {

// What the hooks share for the run.
struct MemoExportState {
    MemoExportState(core::Program& p, std::shared_ptr<AddressBook> b)
        : program(p), book(std::move(b)), exports{p.tk, book->data, {}, {}} {}
    core::Program& program;
    std::shared_ptr<AddressBook> book;
    ExportContext exports;
};

// A pair that a diskette copy left half in place, then a packing that a
// failure interrupted: finished in that order, before a command reads the
// address and memo files.
void FinishInterruptedWork(platform::Dos& dos, const std::string& addressFilePath,
                           const std::string& memoFilePath) {
    core::FinishPairCopy(dos, {addressFilePath, memoFilePath}, true);
    RecoverMemoPacking(dos, addressFilePath, memoFilePath);
}

}  // namespace

void InstallMemoExportCommands(core::Program& program, const std::shared_ptr<AddressBook>& book) {
    auto st = std::make_shared<MemoExportState>(program, book);
    core::ProgramCommands& c = program.commands;
    // The hooks the state itself holds, and those the address book holds,
    // reach the program by reference: the program outlives them, and the
    // state is not kept alive by what it owns.
    // The text export's selection has its own help box beside it.
    st->exports.selectFields = [&program](core::FieldOrderList& order, const std::string& title,
                                          int16_t& count, int16_t& result) {
        toolkit::Toolkit& tk = program.tk;
        std::function<void()> help;
        if (title == "Export") help = [&tk] { ShowTextExportHelp(tk); };
        SelectFieldOrder(tk, order, title, count, result, help);
    };

    // The working files are known once the start-up located them.
    c.RunMailMerge = [st](int16_t& mergePlatform, const std::string& addressFilePath,
                          int16_t& commandStatus) {
        st->exports.ownFiles = OwnFileNames(st->program.files);
        RunMailMerge(st->exports, mergePlatform, addressFilePath, commandStatus);
    };
    c.ExportAddresses = [st](const std::string& addressFilePath, int16_t& selectionResult,
                             int16_t& commandStatus) {
        st->exports.ownFiles = OwnFileNames(st->program.files);
        ExportAddresses(st->exports, addressFilePath, selectionResult, commandStatus);
    };

    // A pair that a diskette copy left half in place, and then a packing
    // that a failure interrupted, are finished before any address command
    // reads the files.
    core::RequireInstalledHook(c.CheckAddressFileLayout, "CheckAddressFileLayout");
    auto layoutCheck = c.CheckAddressFileLayout;
    c.CheckAddressFileLayout = [st, layoutCheck](const std::string& addressFilePath,
                                                 int16_t& commandStatus) {
        FinishInterruptedWork(st->program.machine.dos(), addressFilePath,
                              st->program.files.MemoFilePath);
        core::CallHook(layoutCheck, addressFilePath, commandStatus);
    };

    book->memo.EditMemo = [&program](AddressRecord& entry, int32_t recordNumber,
                                     const std::string& addressFilePath,
                                     const std::string& memoFilePath, bool& freed,
                                     bool& menuChosen) {
        const MemoEditorFiles files{addressFilePath, memoFilePath, OwnFileNames(program.files)};
        EditMemo(program.tk, entry, recordNumber, files, freed, menuChosen);
    };
    book->memo.PackMemoFile = [&program](const std::string& addressFilePath,
                                         const std::string& memoFilePath) {
        PackMemoFile(program.tk, addressFilePath, memoFilePath);
    };
}

void FinishMemoPackingBeforeDisketteCopies(core::Program& program) {
    core::ProgramCommands& c = program.commands;
    using CopyHook = std::function<void(const std::string&, const std::string&, const std::string&)>;
    core::RequireInstalledHook(c.TransferDataFiles, "TransferDataFiles");
    core::RequireInstalledHook(c.BackUpDataFiles, "BackUpDataFiles");
    core::RequireInstalledHook(c.RestoreDataFiles, "RestoreDataFiles");
    for (CopyHook* hook : {&c.TransferDataFiles, &c.BackUpDataFiles, &c.RestoreDataFiles}) {
        *hook = [&program, copy = *hook](const std::string& diaryFilePath,
                                         const std::string& addressFilePath,
                                         const std::string& memoFilePath) {
            FinishInterruptedWork(program.machine.dos(), addressFilePath, memoFilePath);
            core::CallHook(copy, diaryFilePath, addressFilePath, memoFilePath);
        };
    }
}

}  // namespace addressbook
