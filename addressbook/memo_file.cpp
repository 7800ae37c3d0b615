#include "addressbook/memo_file.h"

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "addressbook/address_screen.h"
#include "addressbook/record_bytes.h"
#include "core/device_services.h"
#include "core/file_services.h"
#include "core/message_box.h"
#include "platform/file.h"
#include "toolkit/toolkit.h"

namespace addressbook {

namespace {

using platform::File;
using platform::Share;

constexpr size_t kLinesOffset = 6;
constexpr int kRoomMargin = 5;  // bytes beyond the copies, as the room test of DOS wants
constexpr std::string_view kMarkerHeading = "NORVANE MEMO PACKING";
constexpr std::string_view kMarkerEnd = "END";

const std::string kNoRoomText =
    "The MEMO-file contains absolete|entries which can be removed.|However, your current "
    "disk-space|cannot accomodate a temp-file.|Please free disk-space.";
const std::string kPendingText =
    "The packed MEMO-file could not|replace the old one. Norvane|will finish the packing the "
    "next|time the memo-file is used.";

std::string MarkerPath(const std::string& memoPath) {
    return core::SiblingPath(memoPath, MEMO_PACK_MARKER);
}

File OpenMemoFile(platform::Dos& dos, const std::string& memoPath) {
    return File::OpenOrCreate(dos, memoPath, Share::DenyWrite);
}

int32_t Count(const File& memo) { return MemoRecordCount(memo.size()); }

MemoRecord ReadMemo(File& memo, int32_t number) {
    return MemoRecord::FromBytes(memo.readRecord(number, MEMO_RECORD_LENGTH));
}

// The record the entry's link names when it is in use; 0 otherwise. A
// freed or garbage record is no one's memo.
int32_t OwnedMemoRecord(File& memo, const AddressRecord& entry) {
    const int32_t record = LinkedMemoRecord(entry, Count(memo));
    return record > 0 && ReadMemo(memo, record).Status == MEMO_IN_USE ? record : 0;
}

// What a file holds, as far as the packing needs to tell: its length and
// an FNV-1a hash of its bytes.
struct Contents {
    int64_t size = 0;
    uint64_t fingerprint = 1469598103934665603ull;
    void Add(const char* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            fingerprint ^= static_cast<uint8_t>(bytes[i]);
            fingerprint *= 1099511628211ull;
        }
        size += static_cast<int64_t>(n);
    }
    bool operator==(const Contents&) const = default;
};

// Read in pieces from the start.
Contents ContentsOf(File& f) {
    Contents c;
    f.seek(0);
    std::string piece(64 * 1024, '\0');
    for (size_t got; (got = f.read(piece.data(), piece.size())) > 0;) {
        c.Add(piece.data(), got);
        if (got < piece.size()) break;
    }
    return c;
}

Contents ContentsOf(const std::string& bytes) {
    Contents c;
    c.Add(bytes.data(), bytes.size());
    return c;
}

// What the marker says: where the packed copy lies and what it holds, and
// what the memo file and the address file held when the packing read them.
struct Marker {
    std::string copyPath;  // the host path of MEMO.$$$
    Contents copy;
    bool knowsOldFiles = false;  // a marker of five lines names the copy only
    Contents memo, addresses;
};

void WriteMarker(platform::Dos& dos, const std::string& path, const Marker& m) {
    File f = File::CreateNew(dos, path, Share::DenyWrite);
    platform::WriteTextLine(f, std::string(kMarkerHeading));
    platform::WriteTextLine(f, m.copyPath);
    for (const Contents* c : {&m.copy, &m.memo, &m.addresses}) {
        platform::WriteTextLine(f, std::to_string(c->size));
        platform::WriteTextLine(f, std::to_string(c->fingerprint));
    }
    platform::WriteTextLine(f, std::string(kMarkerEnd));
    f.commit();
    f.close();
}

// A marker that was not written to its end marks no packing.
bool ReadMarker(platform::Dos& dos, const std::string& path, Marker& m) {
    const std::vector<std::string> lines = platform::ReadTextLines(dos, path, Share::DenyWrite);
    if ((lines.size() != 5 && lines.size() != 9) || lines[0] != kMarkerHeading ||
        lines.back() != kMarkerEnd)
        return false;
    try {
        m.copyPath = lines[1];
        m.knowsOldFiles = lines.size() == 9;
        Contents* parts[] = {&m.copy, &m.memo, &m.addresses};
        for (size_t k = 0; k < (m.knowsOldFiles ? 3u : 1u); ++k) {
            parts[k]->size = std::stoll(lines[2 + 2 * k]);
            parts[k]->fingerprint = std::stoull(lines[3 + 2 * k]);
        }
    } catch (const std::exception&) {
        return false;
    }
    return !m.copyPath.empty();
}

// Whether a file holds what the marker describes.
bool HoldsPackedCopy(File& f, const Marker& m) { return ContentsOf(f) == m.copy; }

bool HoldsPackedCopy(platform::Dos& dos, const std::string& path, const Marker& m) {
    int handle = -1;
    if (dos.open(path, platform::Access::Read, Share::Compat, handle) != platform::DOS_OK)
        return false;
    File f(dos, handle);
    return HoldsPackedCopy(f, m);
}

// The entries' links from the packed memo file: record k names its entry
// in Link, and that entry gets k; every other entry owns no memo. Running
// it again gives the same links, so an interrupted run is simply repeated.
void RelinkEntries(AddressFile& addresses, File& memo,
                   const std::function<void(PackStep)>& afterStep) {
    const int32_t entries = addresses.Count();
    const int32_t records = Count(memo);
    std::vector<int32_t> pointer(static_cast<size_t>(entries) + 1, 0);
    for (int32_t k = 1; k <= records; ++k) {
        const MemoRecord r = ReadMemo(memo, k);
        if (r.Status == MEMO_IN_USE && r.Link >= 1 && r.Link <= entries)
            pointer[static_cast<size_t>(r.Link)] = k;
    }
    AddressRecordReader reader(addresses, entries);
    for (int32_t i = 1; i <= entries; ++i) {
        const std::string_view bytes = reader.Record(i);
        const int32_t p = pointer[static_cast<size_t>(i)];
        const int16_t present = p > 0 ? -1 : 0;
        if (MemoPresentOf(bytes) == present && MemoPointerOf(bytes) == p) continue;
        AddressRecord e = AddressRecord::FromBytes(bytes);
        e.MemoPresent = present;
        e.MemoPointer = p;
        addresses.Write(i, e);
        if (afterStep) afterStep(PackStep::EntryRelinked);
    }
}

// Completes a marked packing over the open files; memo is opened anew when
// the packed copy replaced it.
void CompleteMarkedPacking(platform::Dos& dos, AddressFile& addresses, File& memo,
                           const std::string& memoPath, const std::function<void(PackStep)>& afterStep) {
    const std::string markerPath = MarkerPath(memoPath);
    Marker m;
    if (!ReadMarker(dos, markerPath, m)) {
        // Stopped while the marker was written: nothing had changed yet.
        platform::RemoveIfPresent(dos, markerPath);
        return;
    }
    if (core::CountMatchingFiles(dos, m.copyPath) > 0) {
        // Not the copy the marker was written for, or files put back since
        // the packing read them (a restore or a transfer from the diskette
        // brings a pair of its own): the files stay as they are.
        const bool filesPutBack = m.knowsOldFiles && !HoldsPackedCopy(memo, m) &&
                                  !(ContentsOf(memo) == m.memo &&
                                    ContentsOf(addresses.Bytes()) == m.addresses);
        if (!HoldsPackedCopy(dos, m.copyPath, m) || filesPutBack) {
            platform::RemoveIfPresent(dos, m.copyPath);
            platform::RemoveIfPresent(dos, markerPath);
            return;
        }
        if (core::CopyFileKeepDate(dos, m.copyPath, memoPath) != 0)
            throw platform::RuntimeFailure(platform::FAIL_DEVICE_IO, memoPath);
        memo.close();
        memo = OpenMemoFile(dos, memoPath);
        platform::RemoveIfPresent(dos, m.copyPath);
        if (afterStep) afterStep(PackStep::MemoReplaced);
    } else if (!HoldsPackedCopy(memo, m)) {
        // The copy is gone but the memo file is not the packed one: the
        // links cannot be renumbered against it.
        platform::RemoveIfPresent(dos, markerPath);
        return;
    }
    RelinkEntries(addresses, memo, afterStep);
    if (afterStep) afterStep(PackStep::EntriesRelinked);
    platform::RemoveIfPresent(dos, markerPath);
}

// Room for MEMO.$$$ on the current drive and for the copy that replaces
// the memo file on the memo file's drive, 5 bytes to spare on each.
bool HasRoomForPacking(platform::Dos& dos, const std::string& memoPath, int64_t memoBytes) {
    const int current = dos.currentDrive() - 'A' + 1;
    int drive = current;
    if (memoPath.size() >= 2 && memoPath[1] == ':') {
        const char letter = static_cast<char>(memoPath[0] & ~0x20);
        if (letter >= 'A' && letter <= 'Z') drive = letter - 'A' + 1;
    }
    std::map<int, int64_t> need;
    need[current] += memoBytes;
    need[drive] += memoBytes;
    for (const auto& d : need) {
        platform::DiskFree df;
        if (dos.diskFree(d.first, df) != platform::DOS_OK) return false;
        if (int64_t(df.freeBytes()) < d.second + kRoomMargin) return false;
    }
    return true;
}

void ShowGuardRefusal(toolkit::Toolkit& tk) { ShowEntryMovedNotice(tk, "The Memo cannot be|saved."); }

// Whether the entry read again is still the owner of the memo as the
// editor loaded it. An entry loaded with its memo still points at that
// memo record under the same first name and name; another user's change of
// any other field passes. An entry loaded without one has all its texts
// alike and still no memo, so that a namesake a sort moved there never gets
// the memo. A namesake with a memo of its own, or a link a packing
// renumbered, does not pass.
bool SameMemoOwner(const AddressRecord& loaded, const AddressRecord& read) {
    if (loaded.MemoPresent != -1)
        return SameEntry(read, loaded) && !MemoGivenMeanwhile(loaded, read);
    return read.MemoPresent == -1 && read.MemoPointer == loaded.MemoPointer &&
           EntryNameKey(read) == EntryNameKey(loaded);
}

// The entry read again taken into entry (the caller goes on with it as the
// file holds it, another user's change included); false after the refusal
// box when it does not pass.
bool GuardPasses(toolkit::Toolkit& tk, AddressRecord& entry, const AddressRecord& read,
                 bool passes) {
    entry = read;
    if (!passes) ShowGuardRefusal(tk);
    return passes;
}

}  // namespace

// ---- Records ----

std::string MemoRecord::ToBytes() const {
    std::string out;
    out.reserve(MEMO_RECORD_LENGTH);
    AppendLittleEndian(out, static_cast<uint16_t>(Status), 2);
    AppendLittleEndian(out, static_cast<uint32_t>(Link), 4);
    for (const std::string& line : Lines) out += FitMemoLine(line);
    return out;
}

MemoRecord MemoRecord::FromBytes(std::string_view bytes) {
    std::string all(bytes.substr(0, MEMO_RECORD_LENGTH));
    all.resize(MEMO_RECORD_LENGTH, '\0');
    MemoRecord r;
    r.Status = static_cast<int16_t>(ReadLittleEndian(all, 0, 2));
    r.Link = static_cast<int32_t>(ReadLittleEndian(all, 2, 4));
    for (size_t k = 0; k < r.Lines.size(); ++k)
        r.Lines[k] = all.substr(kLinesOffset + k * MEMO_LINE_WIDTH, MEMO_LINE_WIDTH);
    return r;
}

int32_t MemoRecordCount(int64_t fileLength) {
    if (fileLength <= 0) return 0;
    constexpr int64_t len = MEMO_RECORD_LENGTH;
    int64_t n = fileLength / len;
    const int64_t twice = 2 * (fileLength % len);
    if (twice > len || (twice == len && n % 2 == 1)) ++n;  // halves to the even neighbour
    return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
}

int32_t LinkedMemoRecord(const AddressRecord& entry, int32_t memoCount) {
    if (entry.MemoPresent != -1) return 0;
    return entry.MemoPointer >= 1 && entry.MemoPointer <= memoCount ? entry.MemoPointer : 0;
}

MemoLines ReadMemoLines(platform::Dos& dos, const std::string& memoPath,
                        const AddressRecord& entry) {
    // Only read: a read-only memo file shows its memos too.
    File memo = OpenRecordFile(dos, memoPath, Share::DenyWrite);
    const int32_t record = OwnedMemoRecord(memo, entry);
    return record > 0 ? ReadMemo(memo, record).Lines : BlankMemoLines();
}

// ---- Save, free and the guard ----

bool CheckAddressRecordUnchanged(toolkit::Toolkit& tk, AddressRecord& entry,
                                 const std::string& addressPath, int32_t recordNumber) {
    // Read as the browser read it, a trailing fragment made whole alike.
    const AddressRecord read =
        AddressFile::Open(tk.machine.dos(), addressPath, Share::Compat).Read(recordNumber);
    // Nothing is typed yet: an entry whose texts are all alike opens also
    // with a link a packing renumbered, and the editor takes the new link.
    const bool passes = SameEntry(read, entry) || SameMemoOwner(entry, read);
    return GuardPasses(tk, entry, read, passes);
}

void SaveMemo(toolkit::Toolkit& tk, AddressRecord& entry, int32_t recordNumber,
              const std::string& addressPath, const std::string& memoPath, const MemoLines& lines,
              bool& refused) {
    platform::Dos& dos = tk.machine.dos();
    RecoverMemoPacking(dos, addressPath, memoPath);
    AddressFile addresses = AddressFile::Open(dos, addressPath);
    const AddressRecord read = addresses.Read(recordNumber);
    if (!GuardPasses(tk, entry, read, SameMemoOwner(entry, read))) {
        refused = true;
        return;
    }
    File memo = OpenMemoFile(dos, memoPath);
    int32_t record = OwnedMemoRecord(memo, entry);
    const bool linked = record > 0;
    if (!linked) record = Count(memo) + 1;
    MemoRecord r;
    r.Status = MEMO_IN_USE;
    r.Link = record;
    for (size_t k = 0; k < r.Lines.size(); ++k) r.Lines[k] = FitMemoLine(lines[k]);
    // The record first: an entry never points past the end of the file.
    memo.writeRecord(record, r.ToBytes());
    memo.close();
    if (!linked) {
        entry.MemoPresent = -1;
        entry.MemoPointer = record;
        addresses.Write(recordNumber, entry);
    }
}

bool FreeMemo(toolkit::Toolkit& tk, AddressRecord& entry, int32_t recordNumber,
              const std::string& addressPath, const std::string& memoPath, bool& freed) {
    platform::Dos& dos = tk.machine.dos();
    RecoverMemoPacking(dos, addressPath, memoPath);
    AddressFile addresses = AddressFile::Open(dos, addressPath);
    // A free takes a memo away: every text must be alike, whatever the link,
    // and never a memo another user wrote since the editor opened.
    const AddressRecord read = addresses.Read(recordNumber);
    if (!GuardPasses(tk, entry, read, SameEntry(read, entry) && !MemoGivenMeanwhile(entry, read)))
        return false;
    File memo = OpenMemoFile(dos, memoPath);
    const int32_t record = OwnedMemoRecord(memo, entry);
    // The entry lets go of its memo first: a failure or a kill before the
    // record is marked leaves a record in use that no entry names, which the
    // next packing drops, never an entry that names a freed record.
    entry.MemoPresent = 0;
    entry.MemoPointer = 0;
    addresses.Write(recordNumber, entry);
    if (record > 0) {
        MemoRecord r = ReadMemo(memo, record);
        r.Status = MEMO_FREED;
        memo.writeRecord(record, r.ToBytes());
        freed = true;
    }
    memo.close();
    return true;
}

// ---- Packing ----

void RecoverMemoPacking(platform::Dos& dos, const std::string& addressPath,
                        const std::string& memoPath) {
    if (core::CountMatchingFiles(dos, MarkerPath(memoPath)) == 0) return;
    AddressFile addresses = AddressFile::Open(dos, addressPath);
    File memo = OpenMemoFile(dos, memoPath);
    CompleteMarkedPacking(dos, addresses, memo, memoPath, {});
}

PackOutcome PackMemoRecords(platform::Dos& dos, const std::string& addressPath,
                            const std::string& memoPath,
                            const std::function<void(PackStep)>& afterStep) {
    auto step = [&afterStep](PackStep s) {
        if (afterStep) afterStep(s);
    };
    PackOutcome outcome;
    const std::string markerPath = MarkerPath(memoPath);
    // Both files stay held against other users until the packing is done.
    AddressFile addresses = AddressFile::Open(dos, addressPath);
    File memo = OpenMemoFile(dos, memoPath);
    if (core::CountMatchingFiles(dos, markerPath) > 0)
        CompleteMarkedPacking(dos, addresses, memo, memoPath, {});
    // A copy left by a packing that never got as far as its marker (killed
    // while it wrote the copy) is no one's: its room counts for this one.
    const std::string copy(MEMO_WORK_COPY);
    platform::RemoveIfPresent(dos, copy);
    if (!HasRoomForPacking(dos, memoPath, memo.size())) return outcome;
    step(PackStep::Started);

    // Which entry claims each memo record; the last one wins a record
    // claimed twice, and a record no entry claims is not kept.
    const int32_t records = Count(memo);
    const int32_t entries = addresses.Count();
    std::vector<int32_t> owner(static_cast<size_t>(records) + 1, 0);
    AddressRecordReader reader(addresses, entries);
    for (int32_t i = 1; i <= entries; ++i) {
        const std::string_view bytes = reader.Record(i);
        const int32_t p = MemoPointerOf(bytes);
        if (MemoPresentOf(bytes) == -1 && p >= 1 && p <= records) owner[static_cast<size_t>(p)] = i;
    }

    // The records in use that an entry claims, in their order, each
    // naming its entry.
    Marker marker;
    {
        File work = File::CreateNew(dos, copy, Share::DenyWrite);
        int32_t kept = 0;
        for (int32_t j = 1; j <= records; ++j) {
            const int32_t i = owner[static_cast<size_t>(j)];
            if (i == 0) continue;
            MemoRecord r = ReadMemo(memo, j);
            if (r.Status != MEMO_IN_USE) continue;
            r.Link = i;
            work.writeRecord(++kept, r.ToBytes());
        }
        work.commit();
        marker.copy = ContentsOf(work);
    }
    marker.knowsOldFiles = true;
    marker.memo = ContentsOf(memo);
    marker.addresses = ContentsOf(addresses.Bytes());
    platform::ThrowIfDosError(dos.resolve(copy, marker.copyPath), copy);
    step(PackStep::CopyBuilt);

    WriteMarker(dos, markerPath, marker);
    step(PackStep::Marked);

    if (core::CopyFileKeepDate(dos, copy, memoPath) != 0) {
        // MEMO.$$$ and the marker stay; the old files are still in use.
        outcome.packed = true;
        outcome.pending = true;
        return outcome;
    }
    memo.close();
    memo = OpenMemoFile(dos, memoPath);
    platform::RemoveIfPresent(dos, copy);
    step(PackStep::MemoReplaced);

    RelinkEntries(addresses, memo, afterStep);
    step(PackStep::EntriesRelinked);
    platform::RemoveIfPresent(dos, markerPath);
    outcome.packed = true;
    return outcome;
}

void PackMemoFile(toolkit::Toolkit& tk, const std::string& addressPath,
                  const std::string& memoPath) {
    int handle = 0;
    const PackOutcome outcome =
        PackMemoRecords(tk.machine.dos(), addressPath, memoPath, [&](PackStep s) {
            if (s != PackStep::Started) return;
            // The notice stands while the files are reorganized.
            handle = tk.window.FindFreeWindowHandle();
            tk.window.PushWindow(handle, {10, 24, 15, 56},
                                 core::GetSchemeWhiteOnLightGreen(tk.shared), 15,
                                 toolkit::kPlainWindow, toolkit::FrameKind::Single, "");
            tk.window.SetWindowCursor(3, 8);
            tk.window.WriteInWindow(toolkit::TextMode::PlainLine, "Packing MemoFile");
        });
    if (!outcome.packed) {
        core::ShowMessageBox(tk, toolkit::TextMode::Centred, kNoRoomText, {9, 15, 16, 65},
                             core::GetSchemeWhiteOnRed(tk.shared), "OK");
        return;
    }
    if (outcome.pending) {
        core::PlayErrorTones(tk);
        core::ShowMessageBox(tk, toolkit::TextMode::Centred, kPendingText, {9, 15, 16, 65},
                             core::GetSchemeWhiteOnRed(tk.shared), "OK");
    }
    core::WaitTicks(tk.machine, 18);
    if (handle > 0) tk.window.PopWindow(handle);
}

}  // namespace addressbook
