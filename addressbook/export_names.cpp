/*
 * Works out the path an export is offered under and guards the program's own files. The list of
 * own files is built from the current working file paths, and a typed name is checked against it
 * as a file, not as text. A match leads to the refusal box, after which the caller asks again.
 */
#include "addressbook/export_names.h"

#include "addressbook/memo_file.h"
#include "core/message_box.h"
#include "core/working_files.h"
#include "platform/dos.h"
#include "toolkit/toolkit.h"

namespace addressbook {

namespace {

// A name in the directory of another path.
std::string Beside(const std::string& path, const std::string& name) {
    // The separator itself is kept: "D:\DATA\X.FIL" gives "D:\DATA\" and "D:X.FIL" gives "D:". A
    // bare name has no directory, so the result is bare too.
    const size_t sep = path.find_last_of("\\/:");
    return (sep == std::string::npos ? std::string() : path.substr(0, sep + 1)) + name;
}

}  // namespace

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

std::vector<std::string> OwnFileNames(const core::WorkingFiles& f) {
    return {
        f.DiaryFilePath,
        f.AddressFilePath,
        f.MemoFilePath,
        f.ConfigFilePath,
        f.HistoryFilePath,
        f.FrqFilePath,
        f.AlarmFilePath,
        Beside(f.HistoryFilePath, "NORVAN.WRK"),
        Beside(f.MemoFilePath, std::string(MEMO_PACK_MARKER)),
        "WORK.FIL",
        std::string(MEMO_WORK_COPY),
        "ADRES40.FIL",
        "NRVADRES.OLD",
    };
}

bool NamesOwnFile(platform::Dos& dos, const std::vector<std::string>& own,
                  const std::string& name) {
    // Unset paths are skipped, so that an empty entry is never compared with the typed name.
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
