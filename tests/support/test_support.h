#pragma once
// Shared helpers for the tests: temporary directories, small file utilities
// and the data files of a rig.

#include <cstdint>
#include <string>

namespace testsupport {

// A fresh temporary directory, removed with everything in it at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadFileBytes(const std::string& hostPath);
void WriteFileBytes(const std::string& hostPath, const std::string& bytes);
bool FileExists(const std::string& hostPath);

// The data files of a rig: a temporary directory that drive C: stands on,
// its files read and written by their names there.
struct DataFiles {
    TempDir dir;

    std::string host(const std::string& name) const { return dir.file(name); }
    std::string read(const std::string& name) const { return ReadFileBytes(host(name)); }
    void write(const std::string& name, const std::string& bytes) const {
        WriteFileBytes(host(name), bytes);
    }
    bool exists(const std::string& name) const { return FileExists(host(name)); }
    // The bytes the files in the directory take, for a drive capacity just
    // above them.
    uint64_t bytesUsed() const;
};

}  // namespace testsupport
