/*
 * Offers a default path for an export and tells whether a typed name reaches one of the program's
 * own files. A caller collects the list with OwnFileNames, tests each typed name with NamesOwnFile
 * and answers a match with ShowOwnFileRefusal.
 */
#include "addressbook/export_names.h"

#include "addressbook/memo_file.h"
#include "core/file_services.h"
#include "core/message_box.h"
#include "core/pair_copies.h"
#include "core/working_files.h"
#include "platform/dos.h"
#include "toolkit/toolkit.h"

namespace addressbook {

std::string GetCurrentDirectory(platform::Dos& dos) {
    // The program's current directory is the root of its current drive.
    return std::string(1, dos.currentDrive()) + ":\\";
}

std::string DefaultExportName(platform::Dos& dos, std::string_view fileName) {
    std::string name = GetCurrentDirectory(dos);
    if (name.back() != '\\') name += '\\';
    name += fileName;
    return name;
}

// Names built with SiblingPath follow the folder of the configured file beside them. The names
// without a folder, such as WORK.FIL, are relative and so are compared as files of the current
// directory.
std::vector<std::string> OwnFileNames(const core::WorkingFiles& f) {
    return {
        f.DiaryFilePath,
        f.AddressFilePath,
        f.MemoFilePath,
        f.ConfigFilePath,
        f.HistoryFilePath,
        f.FrqFilePath,
        f.AlarmFilePath,
        core::SiblingPath(f.HistoryFilePath, "NORVAN.WRK"),
        core::SiblingPath(f.MemoFilePath, std::string(MEMO_PACK_MARKER)),
        core::SiblingPath(f.AddressFilePath, std::string(core::PAIR_COPY_MARKER)),
        core::PairWorkCopyPath(f.AddressFilePath),
        core::PairWorkCopyPath(f.MemoFilePath),
        "WORK.FIL",
        std::string(MEMO_WORK_COPY),
        "ADRES40.FIL",
        "NRVADRES.OLD",
    };
}

bool NamesOwnFile(platform::Dos& dos, const std::vector<std::string>& own,
                  const std::string& name) {
    // An unset path is empty and names no file, so it is passed over before sameFile is asked.
    for (const std::string& path : own)
        if (!path.empty() && dos.sameFile(path, name)) return true;
    return false;
}

void ShowOwnFileRefusal(toolkit::Toolkit& tk, const std::string& name) {
    core::PlayErrorTones(tk);
    core::ShowMessageBox(tk, toolkit::TextMode::Centred,
                         name + "|is one of Norvane's own files.|Please choose another name.",
                         {9, 15, 14, 65}, core::GetSchemeWhiteOnRed(tk.shared), "OK");
}

}  // namespace addressbook
