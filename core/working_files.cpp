#include "core/working_files.h"

#include <cstddef>
#include <vector>

#include "core/file_services.h"
#include "platform/machine.h"
#include "toolkit/text.h"

namespace core {

namespace {

// The command tail as DOS hands it over: leading blanks skipped, cut at the
// first NUL or carriage return, trailing blanks kept.
std::string RawCommandTail(const platform::Machine& m) {
    std::string tail = m.commandTail();
    const size_t end = tail.find_first_of(std::string("\0\r", 2));
    if (end != std::string::npos) tail.resize(end);
    return toolkit::LeftTrimmed(tail);
}

// The directory of an option such as "-D": the text after the option letter
// up to the next blank or the end, taken from the tail as it was typed.
// False when the option is not in the (upper-cased) tail.
bool OptionDirectory(const std::string& upper, const std::string& typed, const char* option,
                     std::string& directory) {
    const size_t at = upper.find(option);
    if (at == std::string::npos) return false;
    const size_t from = at + 2;
    const size_t blank = typed.find(' ', from);
    directory = typed.substr(from, blank == std::string::npos ? std::string::npos : blank - from);
    return true;
}

// The host PATH separates with ":", a DOS one with ";". A ":" right after a
// lone drive letter at the start of an element is the drive's colon; every
// other ":" separates.
std::string PathWithDosSeparators(const std::string& path) {
    std::string out = path;
    size_t elementStart = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == ';') {
            elementStart = i + 1;
        } else if (out[i] == ':') {
            const bool driveColon =
                i == elementStart + 1 && ((out[elementStart] >= 'A' && out[elementStart] <= 'Z') ||
                                          (out[elementStart] >= 'a' && out[elementStart] <= 'z'));
            if (!driveColon) {
                out[i] = ';';
                elementStart = i + 1;
            }
        }
    }
    return out;
}

// The texts between ";" separators, from the first to the last; empty ones
// included, and the one after a trailing separator too.
std::vector<std::string> PathElements(const std::string& path) {
    std::vector<std::string> elements;
    size_t start = 0;
    for (;;) {
        const size_t sep = path.find(';', start);
        if (sep == std::string::npos) {
            elements.push_back(path.substr(start));
            return elements;
        }
        elements.push_back(path.substr(start, sep - start));
        start = sep + 1;
    }
}

// The three data files, which always share one directory.
void PlaceDataFiles(const std::string& prefix, WorkingFiles& files) {
    files.DiaryFilePath = prefix + "NORVAN.FIL";
    files.AddressFilePath = prefix + "NRVADRES.FIL";
    files.MemoFilePath = prefix + "NRVMEMO.FIL";
}

// Where the diary file lies when neither -D nor the environment said so: the
// current directory, the root, then each PATH element; the first hit gives
// the directory of all three data files.
void SearchDiaryFile(platform::Machine& m, WorkingFiles& files) {
    platform::Dos& dos = m.dos();
    const auto found = [&](const std::string& prefix) {
        return CountMatchingFiles(dos, prefix + "NORVAN.FIL") == 1;
    };
    if (found("")) return PlaceDataFiles("", files);
    if (found("\\")) return PlaceDataFiles("\\", files);
    const std::string path = m.env("PATH").value_or("");
    if (path.size() > 2) {
        for (const std::string& element : PathElements(PathWithDosSeparators(path))) {
            const std::string prefix = element + "\\";
            if (found(prefix)) return PlaceDataFiles(prefix, files);
        }
    }
    PlaceDataFiles("", files);
}

}  // namespace

void LocateWorkingFiles(platform::Machine& m, WorkingFiles& files) {
    const std::string typed = RawCommandTail(m);
    // Only a to z change, so positions in both texts agree.
    const std::string tail = toolkit::UpperCase(typed);

    files.AlarmFilePath = "C:\\~~~1.ALM";

    const std::string envDir = m.env("NORVAN").value_or("");
    const bool placedByEnvironment = !envDir.empty() && IsExistingDirectory(m.dos(), envDir);
    if (placedByEnvironment) {
        files.ConfigFilePath = envDir + "\\NORVAN.CFG";
        files.FrqFilePath = envDir + "\\NORVAN.FRQ";
        files.HistoryFilePath = envDir + "\\NORVAN.HIS";
        PlaceDataFiles(envDir + "\\", files);
    } else {
        files.ConfigFilePath = "\\NORVAN.CFG";
        files.FrqFilePath = "NORVAN.FRQ";
        files.HistoryFilePath = "\\NORVAN.HIS";
        PlaceDataFiles("", files);
    }

    std::string directory;
    if (OptionDirectory(tail, typed, "-F", directory)) {
        files.FrqFilePath = directory + "\\NORVAN.FRQ";
        files.AlarmFilePath = directory + "\\~~~1.ALM";
    }
    const bool diaryOption = OptionDirectory(tail, typed, "-D", directory);
    if (diaryOption) PlaceDataFiles(directory + "\\", files);

    if (!diaryOption && !placedByEnvironment) SearchDiaryFile(m, files);

    files.OptionsText = tail.substr(0, tail.find('-'));

    IsFileReadOnly(m, files.DiaryFilePath, files.DiaryReadOnly);
}

void RemoveStaleWorkFiles(platform::Machine& m, const WorkingFiles& files) {
    for (const std::string* path :
         {&files.DiaryFilePath, &files.AddressFilePath, &files.MemoFilePath, &files.ConfigFilePath,
          &files.HistoryFilePath, &files.FrqFilePath, &files.AlarmFilePath})
        m.dos().removeStaleWorkFiles(*path);
}

void IsFileReadOnly(platform::Machine& m, const std::string& path, bool& flag) {
    const int16_t attr = ReadFileAttributeWord(m.dos(), path);
    flag = attr == 1 || attr == 3 || attr == 33 || attr == 35;
}

}  // namespace core
