/*
 * Gives tests a directory of their own on the host and moves whole files in and out of it as raw
 * bytes. TempDir creates the directory and deletes it when it goes out of scope; DataFiles builds
 * on it, turning plain names into paths there and adding up the sizes.
 */
#include "tests/support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
    // No "-" in the name: tests put these paths on command lines, where "-F"
    // and "-D" start options.
    std::string tmpl = (std::filesystem::temp_directory_path() / "norvane_test_XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs the string's own buffer.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Read-only files and directories must not stop the clean-up.
    for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream ss;
    // A file that cannot be opened yields an empty string, the same as an empty file.
    ss << in.rdbuf();
    return ss.str();
}

void WriteFileBytes(const std::string& hostPath, const std::string& bytes) {
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& hostPath) { return std::filesystem::exists(hostPath); }

uint64_t DataFiles::bytesUsed() const {
    uint64_t used = 0;
    // Adds file lengths, not disk blocks; directories count nothing.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        if (entry.is_regular_file()) used += entry.file_size();
    return used;
}

}  // namespace testsupport
