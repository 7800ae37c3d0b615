// Back-up, restore and transfer of the data files to the diskette in drive A.

#include "utilities/diskette_copies.h"

#include <array>
#include <optional>

#include "core/dates.h"
#include "core/file_services.h"
#include "core/message_box.h"
#include "core/pair_copies.h"
#include "platform/dos.h"
#include "platform/runtime_failure.h"
#include "toolkit/toolkit.h"

namespace utilities {

namespace {

using toolkit::TextMode;

// One data file: its name, its diskette copy and the window rows of its
// messages.
struct DataFile {
    const char* name;
    const char* diskette;
    int row;              // back-up and restore: rows row and row + 1
    int transferRow;      // transfer with one copy missing: the same two rows
    int dateCheckRow;     // transfer with both copies: the same two rows
    const char* backingUp;  // the back-up's start message
    const char* checking;   // the transfer's date check
};

constexpr std::array<DataFile, 3> kDataFiles = {{
    {"NORVAN.FIL", "A:\\NORVAN.FIL", 5, 5, 6, "NORVAN.FIL is copied to Drive A...",
     "Checking filedate NORVAN.FIL...."},
    {"NRVADRES.FIL", "A:\\NRVADRES.FIL", 8, 9, 9, "NRVADRES.FIL copying to Drive A...",
     "Checking filedate NRVADRES.FIL.."},
    {"NRVMEMO.FIL", "A:\\NRVMEMO.FIL", 11, 12, 12, "NRVMEMO.FIL copying to Drive A...",
     "Checking filedate NRVMEMO.FIL.."},
}};

const std::string kNoSpace = "Not enough space on Drive A!";
const std::string kIdentical = "Files are identical......";

std::string Message(const DataFile& f, const char* what) {
    std::string text = f.name;
    text += what;
    return text;
}

enum class Command { BackUp, Restore, Transfer };

// The command window and what every copy command does around its files.
class CopyWindow {
public:
    CopyWindow(toolkit::Toolkit& tk, Command command)
        : tk_(tk), command_(command), transfer_(command == Command::Transfer) {}

    // The diskette question, then the window with its heading; false when
    // the user stopped or no window could be opened.
    bool Open() {
        bool answer = false;
        ConfirmDiskette(tk_, answer,
                        command_ == Command::BackUp    ? "BACK-UP"
                        : command_ == Command::Restore ? "RESTORE"
                                                       : "TRANSFER");
        if (answer) return false;
        handle_ = tk_.window.FindFreeWindowHandle();
        if (handle_ == 0) return false;
        const toolkit::ColourSet colours = tk_.window.StandardColours();
        tk_.window.PushWindow(handle_, toolkit::Rect{5, 19, transfer_ ? 21 : 20, 62}, colours,
                              colours.textFore, toolkit::kPlainWindow, toolkit::FrameKind::Single,
                              "");
        Write(1, command_ == Command::BackUp    ? "BACK-UP 'Utility'"
                 : command_ == Command::Restore ? "RESTORE 'Utility'"
                                                : "TRANSFER-Utility");
        if (transfer_) Write(3, "Automatic file-exchange");
        tk_.window.DrawWindowRule(4);
        return true;
    }

    void Write(int row, const std::string& text) {
        tk_.window.SetWindowCursor(row, 2);
        tk_.window.WriteInWindow(TextMode::PlainLine, text);
    }

    // A refusal or a failure: the error tones, then its line.
    void Warn(int row, const std::string& text) {
        core::PlayErrorTones(tk_);
        Write(row, text);
    }

    // The copy-finished line after a complete copy, the failure line after
    // one that failed.
    void Report(int row, const DataFile& f, bool copied) {
        if (copied)
            Write(row, Message(f, " copying is done..."));
        else
            Warn(row, Message(f, " copying has FAILED!"));
    }

    // The two closing lines, the wait for the user, and the window goes.
    void Close() {
        const int row = transfer_ ? 15 : 14;
        if (transfer_) {
            Write(row, "Ready! The diskette may be removed..");
            Write(row + 1, " ****   Press any key to finish    ***");
            // Enter, Esc, Space, an arrow, a click or a menu choice; the
            // event loop passes over letters and digits.
            int cursor = 0, mode = 0;
            tk_.events.RunWindowEvents(0, 0, cursor, mode);
            tk_.events.TakeDialogEvent(0);
        } else {
            const bool backUp = command_ == Command::BackUp;
            Write(row, backUp ? "Ready! The diskette may be removed..."
                              : "Ready! The diskette may be removed..");
            Write(row + 1, backUp ? " ****     Press any key to finish    ***"
                                  : " ****   Press any key to finish    ***");
            tk_.machine.readKey();
        }
        tk_.window.PopWindow(handle_);
    }

private:
    toolkit::Toolkit& tk_;
    Command command_;
    bool transfer_;
    int handle_ = 0;
};

// The diskette must be there before anything on drive A is looked at; an
// unmapped drive A is a drive without a diskette.
void RequireDiskette(platform::Dos& dos) {
    if (!dos.driveReady('A'))
        throw platform::RuntimeFailure(platform::FAIL_DISK_NOT_READY, "drive A");
}

bool Exists(platform::Dos& dos, const std::string& path) {
    return core::CountMatchingFiles(dos, path) == 1;
}

bool OnDiskette(platform::Dos& dos, const std::string& path) {
    RequireDiskette(dos);
    return Exists(dos, path);
}

int64_t DisketteFreeBytes(platform::Dos& dos) {
    RequireDiskette(dos);
    return core::ReadDiskFreeBytes(dos, 1);
}

// A copy into the data directory follows a data file's link there, as every
// write of a data file does.
bool CopyFromDiskette(platform::Dos& dos, const std::string& diskette, const std::string& working) {
    return core::CopyFileKeepDate(dos, diskette, working) == 0;
}

// A copy onto the diskette replaces a link at its name and never writes what
// the link names.
bool CopyOntoDiskette(platform::Dos& dos, const std::string& working, const std::string& diskette) {
    return core::CopyFileKeepDate(dos, working, diskette, false) == 0;
}

// A copy onto the diskette is written beside the old copy before it takes
// its place; when the diskette has room for the new copy only in the old
// one's place, the old copy goes first, unless drive A leads to the working
// file itself.
bool CopyToDiskette(platform::Dos& dos, const std::string& working, const std::string& diskette,
                    int64_t freeBytes) {
    const int64_t size = core::SumMatchingFileSizes(dos, working);
    if (freeBytes < size && Exists(dos, diskette) && !dos.sameFile(working, diskette) &&
        freeBytes + core::SumMatchingFileSizes(dos, diskette) >= size)
        dos.remove(diskette);
    return CopyOntoDiskette(dos, working, diskette);
}

// The file's date and time as a comparable stamp; false when they cannot
// be read.
bool ReadStamp(platform::Dos& dos, const std::string& path, FileStamp& stamp) {
    std::string text(core::kStampLength, ' ');
    if (core::ReadOrSetFileStamp(dos, 0, text, path) != 0) return false;
    stamp = ComputeFileStamp(text);
    return true;
}

int StampField(const std::string& stamp, size_t at) {
    if (stamp.size() < at + 2) return 0;
    return 10 * (stamp[at] - '0') + (stamp[at + 1] - '0');
}

using FileHandler = void (*)(CopyWindow& window, platform::Dos& dos, const DataFile& f,
                             const std::string& working);

// Where a copy goes.
enum class Way { ToDiskette, FromDiskette };

// The address file and the memo file of a command. Each copy waits beside
// its destination until the other's fate is known; then the two take their
// places together, and one whose partner cannot come along stays out, so
// that neither drive ever holds an address file and a memo file of two
// moments.
class PairMove {
public:
    PairMove(CopyWindow& window, platform::Dos& dos, const std::array<std::string, 2>& working)
        : window_(window), dos_(dos), working_(working) {}

    CopyWindow& Window() { return window_; }
    platform::Dos& Dos() { return dos_; }
    const DataFile& File(size_t k) const { return kDataFiles[k + 1]; }
    const std::string& Working(size_t k) const { return working_[k]; }
    bool Here(size_t k) const { return Exists(dos_, working_[k]); }
    bool There(size_t k) const { return OnDiskette(dos_, File(k).diskette); }
    // The file is the same on both sides (a transfer found equal dates).
    void SetIdentical(size_t k) { identical_[k] = true; }
    bool Waiting(size_t k) const { return waiting_[k].has_value(); }

    // File k may take its place without the other when the other is the
    // same on both sides or on neither.
    bool MayGoAlone(size_t k) const {
        const size_t other = 1 - k;
        return identical_[other] || (!Here(other) && !There(other));
    }

    // The memo file stays where it is when its address file is not coming
    // along and is not the same on both sides or on neither.
    bool MemoMustStay() const { return !Waiting(0) && !MayGoAlone(1); }

    // Copies file k on its way to its work copy; its outcome goes on row,
    // the copy-finished line only where finishedLine says so.
    void Copy(size_t k, Way way, int row, bool finishedLine) {
        if (copy_ && way_ != way) copy_.reset();  // nothing of the other way waits
        if (!copy_) {
            way_ = way;
            if (way == Way::ToDiskette)
                copy_.emplace(dos_, std::array<std::string, 2>{File(0).diskette, File(1).diskette}, false);
            else
                copy_.emplace(dos_, working_, true);
        }
        const std::string& source = way == Way::ToDiskette ? working_[k] : File(k).diskette;
        if (copy_->Prepare(k, source))
            waiting_[k] = Outcome{row, finishedLine};
        else
            window_.Report(row, File(k), false);
    }

    // File k stays where it is because its partner cannot come along.
    void HoldBack(size_t k, int row) {
        window_.Warn(row, Message(File(k), " not copied without ") + File(1 - k).name);
    }

    // Both files were handled: what waits takes its place.
    void Finish() {
        if (Waiting(0) != Waiting(1)) {
            const size_t k = Waiting(0) ? 0 : 1;
            if (!MayGoAlone(k)) {
                copy_->Discard(k);
                HoldBack(k, waiting_[k]->row);
                waiting_[k].reset();
            }
        }
        if (!copy_) return;
        const std::array<bool, 2> placed = copy_->PutInPlace();
        for (size_t k = 0; k < 2; ++k) {
            if (!waiting_[k]) continue;
            if (!placed[k])
                window_.Report(waiting_[k]->row, File(k), false);
            else if (waiting_[k]->finishedLine)
                window_.Report(waiting_[k]->row, File(k), true);
        }
    }

private:
    struct Outcome {
        int row;
        bool finishedLine;
    };
    CopyWindow& window_;
    platform::Dos& dos_;
    std::array<std::string, 2> working_;
    std::array<bool, 2> identical_{false, false};
    std::array<std::optional<Outcome>, 2> waiting_;
    std::optional<core::PairCopy> copy_;
    Way way_ = Way::ToDiskette;
};

// The diskette question, the window, the diary, the pair, the closing
// lines and the wait.
void RunCopyCommand(toolkit::Toolkit& tk, Command command,
                    const std::array<std::string, 3>& workingPaths, FileHandler diary,
                    void (*pair)(PairMove& pair)) {
    CopyWindow window(tk, command);
    if (!window.Open()) return;
    platform::Dos& dos = tk.machine.dos();
    const std::array<std::string, 2> working{workingPaths[1], workingPaths[2]};
    // A pair that a kill stopped while it took its places is put in place
    // first, on either side; then the work files that copies cut short left
    // on the diskette go, so that their room counts again (one another
    // running program is still writing stays).
    core::FinishPairCopy(dos, working, true);
    if (dos.driveReady('A')) {
        core::FinishPairCopy(dos, {kDataFiles[1].diskette, kDataFiles[2].diskette}, false);
        dos.removeStaleWorkFiles(kDataFiles[0].diskette);
    }
    diary(window, dos, kDataFiles[0], workingPaths[0]);
    PairMove move(window, dos, working);
    pair(move);
    move.Finish();
    window.Close();
}

// The diary of the transfer: the missing copy is made, or the newer of the
// two replaces the older.
void TransferFile(CopyWindow& window, platform::Dos& dos, const DataFile& f,
                  const std::string& working) {
    const bool here = Exists(dos, working);
    const bool there = OnDiskette(dos, f.diskette);
    const int r = f.transferRow;
    if (!here && !there) {
        window.Write(r, Message(f, " not found..."));
    } else if (here && !there) {
        window.Write(r, Message(f, " copying TO Drive A..."));
        if (DisketteFreeBytes(dos) - core::SumMatchingFileSizes(dos, working) < 0)
            window.Warn(r + 1, kNoSpace);
        else
            window.Report(r + 1, f, CopyOntoDiskette(dos, working, f.diskette));
    } else if (!here) {
        window.Write(r, Message(f, " copying FROM Drive A..."));
        window.Report(r + 1, f, CopyFromDiskette(dos, f.diskette, working));
    } else {
        // Both copies: the dates decide, and only a failure gets a line
        // after the direction's.
        const int check = f.dateCheckRow;
        window.Write(check, f.checking);
        FileStamp ours, theirs;
        const bool dated = ReadStamp(dos, working, ours);
        if (!(ReadStamp(dos, f.diskette, theirs) && dated)) {
            // Without both dates there is no telling which copy is newer.
            window.Warn(check + 1, Message(f, " has no readable date!"));
        } else if (ours == theirs) {
            window.Write(check + 1, kIdentical);
        } else if (theirs > ours) {
            window.Write(check + 1, Message(f, " copying FROM Drive A..."));
            if (!CopyFromDiskette(dos, f.diskette, working)) window.Report(check + 2, f, false);
        } else {
            window.Write(check + 1, Message(f, " copying TO Drive A..."));
            if (!CopyToDiskette(dos, working, f.diskette, DisketteFreeBytes(dos)))
                window.Report(check + 2, f, false);
        }
    }
}

const char* DirectionText(Way way) {
    return way == Way::ToDiskette ? " copying TO Drive A..." : " copying FROM Drive A...";
}

// The room on the diskette for a copy of file k: its free space, with the
// copy file k replaces and the one a waiting copy of the other file
// replaces counted as room, less the size of file k.
int64_t RoomFor(PairMove& pair, size_t k) {
    platform::Dos& dos = pair.Dos();
    int64_t room = DisketteFreeBytes(dos) - core::SumMatchingFileSizes(dos, pair.Working(k));
    if (pair.There(k)) room += core::SumMatchingFileSizes(dos, pair.File(k).diskette);
    if (pair.Waiting(1 - k) && pair.There(1 - k))
        room += core::SumMatchingFileSizes(dos, pair.File(1 - k).diskette);
    return room;
}

// One file of the pair on the diskette's way: the waiting partner or none,
// the room, then its work copy.
void BackUpPairFile(PairMove& pair, size_t k) {
    CopyWindow& window = pair.Window();
    const DataFile& f = pair.File(k);
    if (!pair.Here(k)) {
        window.Write(f.row, Message(f, " not found..."));
        return;
    }
    window.Write(f.row, f.backingUp);
    if (k == 1 && pair.MemoMustStay()) {
        pair.HoldBack(1, f.row + 1);
    } else if (RoomFor(pair, k) < 0) {
        window.Warn(f.row + 1, kNoSpace);
    } else {
        pair.Copy(k, Way::ToDiskette, f.row + 1, true);
    }
}

void RestorePairFile(PairMove& pair, size_t k) {
    CopyWindow& window = pair.Window();
    const DataFile& f = pair.File(k);
    if (!pair.There(k)) {
        window.Write(f.row, Message(f, " not found..."));
        return;
    }
    window.Write(f.row, Message(f, " copying from Drive A..."));
    if (k == 1 && pair.MemoMustStay())
        pair.HoldBack(1, f.row + 1);
    else
        pair.Copy(k, Way::FromDiskette, f.row + 1, true);
}

// One file of the pair in a transfer. The address file's dates decide its
// way, and the memo file goes that way too; only when there is no way for
// the address file (none on either side, the two alike) do the memo file's
// own dates decide.
void TransferPairFile(PairMove& pair, size_t k, std::optional<Way>& addressWay) {
    CopyWindow& window = pair.Window();
    platform::Dos& dos = pair.Dos();
    const DataFile& f = pair.File(k);
    const bool here = pair.Here(k), there = pair.There(k);
    const int r = f.transferRow;
    const bool heldBack = k == 1 && pair.MemoMustStay();
    const std::optional<Way> forced = k == 1 ? addressWay : std::nullopt;
    if (!here && !there) {
        window.Write(r, Message(f, " not found..."));
    } else if (!(here && there)) {
        const Way own = here ? Way::ToDiskette : Way::FromDiskette;
        window.Write(r, Message(f, DirectionText(own)));
        if (k == 0) addressWay = own;
        if ((forced && *forced != own) || heldBack) {
            // It would go against its address file, or without it.
            pair.HoldBack(k, r + 1);
        } else if (own == Way::ToDiskette && RoomFor(pair, k) < 0) {
            window.Warn(r + 1, kNoSpace);
        } else {
            pair.Copy(k, own, r + 1, true);
        }
    } else {
        const int check = f.dateCheckRow;
        window.Write(check, f.checking);
        std::optional<Way> way = forced;
        if (!way) {
            FileStamp ours, theirs;
            const bool dated = ReadStamp(dos, pair.Working(k), ours);
            if (!(ReadStamp(dos, f.diskette, theirs) && dated)) {
                window.Warn(check + 1, Message(f, " has no readable date!"));
                return;
            }
            if (ours == theirs) {
                window.Write(check + 1, kIdentical);
                pair.SetIdentical(k);
                return;
            }
            way = theirs > ours ? Way::FromDiskette : Way::ToDiskette;
            if (k == 0) addressWay = way;
        }
        window.Write(check + 1, Message(f, DirectionText(*way)));
        if (heldBack)
            pair.HoldBack(k, check + 2);
        else
            pair.Copy(k, *way, check + 2, false);
    }
}

}  // namespace

FileStamp ComputeFileStamp(const std::string& stamp) {
    const int year2 = StampField(stamp, 6);
    const int year = year2 >= 80 ? 1900 + year2 : 2000 + year2;
    FileStamp s;
    s.day = core::DateToDayNumber(static_cast<int16_t>(year),
                                  static_cast<int16_t>(StampField(stamp, 3)),
                                  static_cast<int16_t>(StampField(stamp, 0)));
    s.seconds = StampField(stamp, 9) * 3600 + StampField(stamp, 12) * 60 + StampField(stamp, 15);
    return s;
}

void ConfirmDiskette(toolkit::Toolkit& tk, bool& answer, const std::string& word) {
    std::string text = "Norvane 'Utilities'||Place the ";
    text += word;
    text += "-diskette in|drive A and press OK|";
    const int button = core::ShowMessageBox(tk, TextMode::Centred, text, toolkit::Rect{9, 15, 15, 65},
                                            core::GetSchemeWhiteOnLightGreen(tk.shared), "OK",
                                            "Stop");
    answer = button != 1;
}

void BackUpDataFiles(toolkit::Toolkit& tk, const std::string& diaryFilePath,
                     const std::string& addressFilePath, const std::string& memoFilePath) {
    RunCopyCommand(tk, Command::BackUp, {diaryFilePath, addressFilePath, memoFilePath},
                   [](CopyWindow& window, platform::Dos& dos, const DataFile& f,
                      const std::string& working) {
                       if (!Exists(dos, working)) {
                           window.Write(f.row, Message(f, " not found..."));
                           return;
                       }
                       window.Write(f.row, f.backingUp);
                       // The copy it replaces counts as room.
                       const int64_t freeBytes = DisketteFreeBytes(dos);
                       const int64_t old = OnDiskette(dos, f.diskette)
                                               ? core::SumMatchingFileSizes(dos, f.diskette)
                                               : 0;
                       if (freeBytes + old - core::SumMatchingFileSizes(dos, working) < 0) {
                           window.Warn(f.row + 1, kNoSpace);
                           return;
                       }
                       window.Report(f.row + 1, f,
                                     CopyToDiskette(dos, working, f.diskette, freeBytes));
                   },
                   [](PairMove& pair) {
                       BackUpPairFile(pair, 0);
                       BackUpPairFile(pair, 1);
                   });
}

void RestoreDataFiles(toolkit::Toolkit& tk, const std::string& diaryFilePath,
                      const std::string& addressFilePath, const std::string& memoFilePath) {
    RunCopyCommand(tk, Command::Restore, {diaryFilePath, addressFilePath, memoFilePath},
                   [](CopyWindow& window, platform::Dos& dos, const DataFile& f,
                      const std::string& working) {
                       if (!OnDiskette(dos, f.diskette)) {
                           window.Write(f.row, Message(f, " not found..."));
                           return;
                       }
                       window.Write(f.row, Message(f, " copying from Drive A..."));
                       window.Report(f.row + 1, f, CopyFromDiskette(dos, f.diskette, working));
                   },
                   [](PairMove& pair) {
                       RestorePairFile(pair, 0);
                       RestorePairFile(pair, 1);
                   });
}

void TransferDataFiles(toolkit::Toolkit& tk, const std::string& diaryFilePath,
                       const std::string& addressFilePath, const std::string& memoFilePath) {
    RunCopyCommand(tk, Command::Transfer, {diaryFilePath, addressFilePath, memoFilePath},
                   TransferFile, [](PairMove& pair) {
                       std::optional<Way> addressWay;
                       TransferPairFile(pair, 0, addressWay);
                       TransferPairFile(pair, 1, addressWay);
                   });
}

}  // namespace utilities
