#pragma once
// Back-up, restore and transfer of the three data files (diary, address and
// memo file) between their working places and the root of the diskette in
// drive A. The files are copied whole, never read, and every copy keeps the
// date and time of its source.
//
// Each command asks for the diskette first, then reports file by file in
// its window and waits for the user before it closes. A drive A without a
// diskette (or not mapped at all) is a run-time failure, "Disk not ready",
// at the first look at the diskette; the error handler's retry runs the
// command again from the diskette question.
//
// A copy is written beside its destination and replaces it only when
// complete, so a copy that fails leaves the destination as it was and is
// reported as failed.
//
// The address file and the memo file go as one pair (core/pair_copies.h):
// both copies wait beside their destinations and take their places
// together, so that a kill at any step leaves neither drive with the two
// files of two moments. The memo file goes the way its address file goes
// (a transfer decides it by the address files' dates, and by its own only
// when they are alike), and a file whose partner cannot come along (a
// partner missing, without room or failed, while the destination holds one)
// stays where it is, its row saying "... not copied without ...".

#include <compare>
#include <cstdint>
#include <string>

namespace toolkit {
class Toolkit;
}

namespace utilities {

// The comparable stamp of a file: the day number of its date and the
// seconds of its time of day.
struct FileStamp {
    int32_t day = 0;
    int32_t seconds = 0;
    auto operator<=>(const FileStamp&) const = default;
};

// A stamp text DD/MM/YY HH:MM:SS made comparable; the two-digit year reads
// as 1980 to 1999 for 80 to 99 and as 2000 to 2079 for 00 to 79.
FileStamp ComputeFileStamp(const std::string& stamp);

// The green question "Place the <word>-diskette in drive A and press OK"
// with the buttons OK and Stop: answer false for OK, true for Stop or Esc.
void ConfirmDiskette(toolkit::Toolkit& tk, bool& answer, const std::string& word);

// Copies each working file that exists to the diskette when it fits there,
// counting the room of the copy it replaces.
void BackUpDataFiles(toolkit::Toolkit& tk, const std::string& diaryFilePath,
                     const std::string& addressFilePath, const std::string& memoFilePath);
// Copies each file the diskette holds onto its working file.
void RestoreDataFiles(toolkit::Toolkit& tk, const std::string& diaryFilePath,
                      const std::string& addressFilePath, const std::string& memoFilePath);
// Brings each file up to date in the direction its dates call for: the
// newer of the two copies replaces the older, a missing copy is made.
void TransferDataFiles(toolkit::Toolkit& tk, const std::string& diaryFilePath,
                       const std::string& addressFilePath, const std::string& memoFilePath);

}  // namespace utilities
