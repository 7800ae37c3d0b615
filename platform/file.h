#pragma once
// The program's ordinary file handling over the DOS layer: every failure is
// thrown as a RuntimeFailure with its code. Files close when they go out of
// scope.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/runtime_failure.h"

namespace platform {

class File {
public:
    File() = default;
    File(Dos& dos, int handle) : dos_(&dos), handle_(handle) {}
    ~File();
    File(File&& o) noexcept;
    File& operator=(File&& o) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Open an existing file (53 / 76 / 70 / 75 ... on failure). followLinks
    // false: a symbolic link under the name is refused (75).
    static File Open(Dos& dos, const std::string& path, Access access, Share share,
                     bool followLinks = true);
    // Open for read and write, creating an empty file when it is missing
    // (BASIC's OPEN ... FOR RANDOM / BINARY).
    static File OpenOrCreate(Dos& dos, const std::string& path, Share share,
                             bool followLinks = true);
    // Create or truncate.
    static File Create(Dos& dos, const std::string& path, Share share, uint16_t attr = 0);
    // Create exclusively (a work file made afresh; 58 when it exists).
    static File CreateNew(Dos& dos, const std::string& path, Share share);
    // Open a text file for appending, creating it when missing. followLinks
    // false: a symbolic link under the name is refused, and nothing is
    // written through it.
    static File Append(Dos& dos, const std::string& path, Share share, bool followLinks = true);

    bool isOpen() const { return handle_ >= 0; }
    int handle() const { return handle_; }
    int64_t size() const;
    void seek(int64_t pos);
    int64_t tell() const;
    // Reads up to n bytes; fewer only at the end of the file.
    size_t read(void* buf, size_t n);
    std::string readAll();  // from the current position to the end
    // Writes all bytes or throws (61 for a full disk).
    void write(const void* buf, size_t n);
    void write(const std::string& s) { write(s.data(), s.size()); }
    void truncate(int64_t length);
    // After a write that failed part-way (a full disk): the file goes back to
    // the length it had before, when the write grew it, so that no piece of a
    // record is left to be counted. Never throws: the failure to report is
    // the write's.
    void cutBackTo(int64_t length) noexcept;
    // Makes sure what was written is on the disk.
    void commit();
    void close();

    // Fixed-length records, numbered from 1.
    int64_t recordCount(size_t recordLength) const;  // length / recordLength, rounded (halves to even)
    std::string readRecord(int64_t number, size_t recordLength);  // zero-padded past the end
    // A write that fails part-way (a full disk) and grew the file cuts it
    // back to the length it had, so that no piece of the record is left to
    // be counted as one.
    void writeRecord(int64_t number, const std::string& bytes);

private:
    Dos* dos_ = nullptr;  // not owned: the machine's file layer outlives its files
    int handle_ = -1;     // owned: closed at destruction; a move hands it on and leaves -1
};

// The whole file written anew: contents go to a work file and replace the
// target only on commit(). Without commit the target stays as it was.
// Meanwhile the old file is held deny-write. followLinks false: a link
// under the name is replaced by the new file, never written through (the
// report and hand-off files). Durability: what the commit waits for.
class Replacement {
public:
    Replacement(Dos& dos, const std::string& path, bool followLinks = true,
                Durability durability = Durability::Synced);
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    void write(const void* buf, size_t n);
    void write(const std::string& s) { write(s.data(), s.size()); }
    void commit();

private:
    Dos& dos_;
    // The work file, owned until commit() puts it in the target's place;
    // without a commit the destructor deletes it.
    int handle_ = -1;
    bool done_ = false;
};

// A whole file written anew from bytes through a Replacement.
void ReplaceFile(Dos& dos, const std::string& path, const std::string& bytes,
                 bool followLinks = true, Durability durability = Durability::Synced);

// A file read and written anew as one step: it is held deny-write from the
// read until the new contents have replaced it, so no other user can write
// it in between (what they would write there would be lost).
class Rewrite {
public:
    // Opens the file deny-write (the failures of File::Open) and reads it.
    Rewrite(Dos& dos, const std::string& path);
    const std::string& contents() const { return contents_; }
    // The new contents in place of the old, then the file is let go.
    void replace(const std::string& bytes);

private:
    Dos& dos_;
    std::string path_;
    File held_;  // the file itself, deny-write from the read until replace() is done
    std::string contents_;
};

// Text files: lines split at LF or CR LF, reading stops at Ctrl-Z.
std::vector<std::string> ReadTextLines(Dos& dos, const std::string& path, Share share = Share::Compat);
// Each line is written followed by CR LF.
void WriteTextLine(File& f, const std::string& line);

// Throw the run-time failure for a DOS error (no-op for 0).
void ThrowIfDosError(int dosError, const std::string& what = {});

// Deletes a file when it is there (a link in its place goes, not what it
// names); a missing file is no failure, any other refusal is.
void RemoveIfPresent(Dos& dos, const std::string& path);

}  // namespace platform
