#pragma once
// Where the working files lie and what the option text is: decided once per
// run from the command tail, the NORVAN variable and a search for the diary.
// REFILER links the same locator.

#include <cstdint>
#include <string>

namespace platform {
class Machine;
}

namespace core {

struct WorkingFiles {
    std::string OptionsText;
    std::string MemoFilePath;
    std::string ConfigFilePath;
    std::string HistoryFilePath;
    std::string FrqFilePath;
    std::string DiaryFilePath;
    std::string AlarmFilePath;
    std::string AddressFilePath;
    bool DiaryReadOnly = false;
};

// Fills every field: the paths from the command tail, the NORVAN variable
// and the search for the diary, DiaryReadOnly by the diary's attributes.
void LocateWorkingFiles(platform::Machine& m, WorkingFiles& files);

// Removes the work files that rewrites cut short (the program killed while
// it wrote a file anew) left beside the working files; those another
// running copy of the program is writing stay.
void RemoveStaleWorkFiles(platform::Machine& m, const WorkingFiles& files);

// flag := whether the attribute word is exactly 1, 3, 33 or 35.
void IsFileReadOnly(platform::Machine& m, const std::string& path, bool& flag);

}  // namespace core
