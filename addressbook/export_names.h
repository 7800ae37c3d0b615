#pragma once
// The names of export and merge files: the folder they are offered in, and
// the program's own files, which no export, merge or memo export may
// overwrite or append to.

#include <string>
#include <string_view>
#include <vector>

namespace core {
struct WorkingFiles;
}
namespace platform {
class Dos;
}
namespace toolkit {
class Toolkit;
}

namespace addressbook {

// The current directory of the current drive with its drive letter and
// colon; the root gives the drive and a backslash ("C:\").
std::string GetCurrentDirectory(platform::Dos& dos);
// A file name in the current directory, one backslash between the two
// ("C:\MAILMERG.DBF" at the root).
std::string DefaultExportName(platform::Dos& dos, std::string_view fileName);

// The data, work and configuration files of the program, wherever the
// working files lie.
std::vector<std::string> OwnFileNames(const core::WorkingFiles& files);
// Whether a typed name is one of them, compared as files: any spelling,
// drive letter, separator or host path that reaches the same file.
bool NamesOwnFile(platform::Dos& dos, const std::vector<std::string>& own,
                  const std::string& name);
// The error tones and the red box that refuses such a name.
void ShowOwnFileRefusal(toolkit::Toolkit& tk, const std::string& name);

}  // namespace addressbook
