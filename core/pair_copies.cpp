#include "core/pair_copies.h"

#include <exception>
#include <optional>
#include <vector>

#include "core/file_services.h"
#include "platform/dos.h"
#include "platform/runtime_failure.h"

namespace core {

namespace {

using platform::Dos;
using platform::File;
using platform::Share;

constexpr std::string_view kMarkerHeading = "NORVANE PAIR COPY";
constexpr std::string_view kMarkerEnd = "END";
constexpr size_t kCopyPiece = 64 * 1024;

// The last part of a path, DOS or host.
std::string NameOf(const std::string& path) {
    const size_t sep = path.find_last_of("\\/:");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

// A work copy's name: the file's name with the extension $$$.
std::string WorkName(const std::string& name) {
    const size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".$$$";
}

std::string MarkerPath(const std::array<std::string, 2>& destinations) {
    return SiblingPath(destinations[0], PAIR_COPY_MARKER);
}

// Where a destination's copy is made and what it replaces: beside the
// destination, by DOS names, or beside the file that a followed link there
// names, by host paths. The copy is named for the destination either way
// (NRVADRES.$$$, NRVMEMO.$$$), never for the file a link names: two links
// to files of one stem must not share a copy, and a file of the user's that
// happens to carry the link target's stem is never taken for one.
struct Place {
    std::string target, work;
};
int PlaceOf(Dos& dos, const std::string& destination, bool followLinks, Place& place) {
    std::string plain, target;
    if (int e = dos.resolve(destination, plain)) return e;
    if (int e = dos.replacedPath(destination, followLinks, target)) return e;
    if (target == plain)
        place = Place{destination, PairWorkCopyPath(destination)};
    else
        place = Place{target, SiblingPath(target, WorkName(NameOf(destination)))};
    return platform::DOS_OK;
}

bool HeldByAnother(int dosError) {
    return dosError == platform::DOS_SHARING_VIOLATION || dosError == platform::DOS_LOCK_VIOLATION;
}

// Removes a file when it is there, unless another running program holds it.
void RemoveUnlessHeld(Dos& dos, const std::string& path) {
    const int e = dos.remove(path);
    if (e == platform::DOS_FILE_NOT_FOUND || e == platform::DOS_PATH_NOT_FOUND || HeldByAnother(e))
        return;
    platform::ThrowIfDosError(e, path);
}

// The size of the file at a path; nothing when it is not there.
std::optional<int64_t> SizeOf(Dos& dos, const std::string& path) {
    int handle = -1;
    const int e = dos.open(path, platform::Access::Read, Share::DenyNone, handle, false);
    if (e == platform::DOS_FILE_NOT_FOUND || e == platform::DOS_PATH_NOT_FOUND) return std::nullopt;
    platform::ThrowIfDosError(e, path);
    File f(dos, handle);
    return f.size();
}

// What the marker says of one file: its work copy, the file it replaces,
// the attribute word and the size it is to have.
struct Entry {
    std::string work, target;
    uint16_t attributes = 0;
    int64_t size = 0;
};

// A path as the marker keeps it: its name when it lies beside the marker
// (so that the marker still holds when the drive is mapped elsewhere, as a
// diskette is on another computer), else its host path.
std::string MarkedPath(Dos& dos, const std::string& markerPath, const std::string& path) {
    if (SiblingPath(markerPath, NameOf(path)) == path) return NameOf(path);
    std::string host;
    return dos.resolve(path, host) == platform::DOS_OK ? host : path;
}

std::string UnmarkedPath(const std::string& markerPath, const std::string& marked) {
    return marked.find('/') == std::string::npos ? SiblingPath(markerPath, marked) : marked;
}

std::string MarkerText(const std::array<Entry, 2>& entries) {
    std::string text = std::string(kMarkerHeading) + "\r\n";
    for (const Entry& e : entries)
        text += e.work + "\r\n" + e.target + "\r\n" + std::to_string(e.attributes) + "\r\n" +
                std::to_string(e.size) + "\r\n";
    return text + std::string(kMarkerEnd) + "\r\n";
}

// A marker that was not written to its end names no pair.
bool ReadMarker(const std::vector<std::string>& lines, std::array<Entry, 2>& entries) {
    if (lines.size() != 10 || lines[0] != kMarkerHeading || lines[9] != kMarkerEnd) return false;
    try {
        for (size_t k = 0; k < 2; ++k) {
            Entry& e = entries[k];
            e.work = lines[1 + 4 * k];
            e.target = lines[2 + 4 * k];
            e.attributes = static_cast<uint16_t>(std::stoul(lines[3 + 4 * k]));
            e.size = std::stoll(lines[4 + 4 * k]);
            if (e.work.empty() || e.target.empty()) return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace

std::string PairWorkCopyPath(const std::string& destination) {
    return SiblingPath(destination, WorkName(NameOf(destination)));
}

PairCopy::PairCopy(Dos& dos, std::array<std::string, 2> destinations, bool followLinks)
    : dos_(dos), followLinks_(followLinks) {
    for (size_t k = 0; k < 2; ++k) copies_[k].destination = std::move(destinations[k]);
}

PairCopy::~PairCopy() {
    for (size_t k = 0; k < 2; ++k) {
        try {
            Discard(k);
        } catch (const platform::RuntimeFailure&) {
            // A leftover goes with the next pair copy.
        }
    }
}

bool PairCopy::Prepare(size_t k, const std::string& source) {
    Discard(k);
    Copy& c = copies_[k];
    Place place;
    if (PlaceOf(dos_, c.destination, followLinks_, place) != platform::DOS_OK) return false;
    c.target = place.target;
    c.work = place.work;
    try {
        File in = File::Open(dos_, source, platform::Access::Read, Share::Compat);
        uint16_t attributes = 0;
        platform::ThrowIfDosError(dos_.getAttributes(source, attributes), source);
        c.file = File::CreateNew(dos_, c.work, Share::DenyWrite);
        std::string piece(kCopyPiece, '\0');
        for (size_t got; (got = in.read(piece.data(), piece.size())) > 0;) {
            c.file.write(piece.data(), got);
            if (got < piece.size()) break;
        }
        uint16_t date = 0, time = 0;
        platform::ThrowIfDosError(dos_.getStamp(in.handle(), date, time), source);
        platform::ThrowIfDosError(dos_.setStamp(c.file.handle(), date, time), c.work);
        // On the disk before the marker that names it is.
        c.file.commit();
        c.attributes = attributes & kCopiedAttributes;
        c.size = c.file.size();
        return true;
    } catch (const platform::RuntimeFailure&) {
        try {
            Discard(k);
        } catch (const platform::RuntimeFailure&) {
            // The failure to report is the copy's.
        }
        return false;
    }
}

void PairCopy::Discard(size_t k) {
    Copy& c = copies_[k];
    if (!c.file.isOpen()) return;
    File held = std::move(c.file);
    try {
        held.close();
    } catch (const platform::RuntimeFailure&) {
    }
    RemoveUnlessHeld(dos_, c.work);
}

bool PairCopy::PutOneInPlace(Copy& c) {
    if (dos_.replaceWith(c.work, c.target, false) != platform::DOS_OK) return false;
    File placed = std::move(c.file);
    try {
        placed.close();
    } catch (const platform::RuntimeFailure&) {
    }
    return dos_.setAttributes(c.destination, c.attributes) == platform::DOS_OK;
}

std::array<bool, 2> PairCopy::PutInPlace() {
    std::array<bool, 2> placed{false, false};
    std::vector<size_t> ready;
    for (size_t k = 0; k < 2; ++k)
        if (Prepared(k)) ready.push_back(k);
    if (ready.size() == 1) {
        placed[ready[0]] = PutOneInPlace(copies_[ready[0]]);
        Discard(ready[0]);
        return placed;
    }
    if (ready.empty()) return placed;

    const auto giveUp = [this] {
        for (size_t k = 0; k < 2; ++k) Discard(k);
    };
    // Both old files are held against other users up to their replacement,
    // so that the second cannot be refused once the first is in place; a
    // read-only one would refuse it all the same.
    std::array<File, 2> holds;
    for (size_t k = 0; k < 2; ++k) {
        const Copy& c = copies_[k];
        int handle = -1;
        // Only a file is held; a link that is itself replaced is not.
        const int e = dos_.open(c.target, platform::Access::Read, Share::DenyWrite, handle, false);
        uint16_t attributes = 0;
        if (e == platform::DOS_OK) {
            holds[k] = File(dos_, handle);
            if (dos_.getAttributes(c.target, attributes) == platform::DOS_OK &&
                (attributes & platform::fileattr::ReadOnly) == 0)
                continue;
        } else if (e == platform::DOS_FILE_NOT_FOUND || e == platform::DOS_ACCESS_DENIED) {
            continue;
        }
        giveUp();  // held by another user, or read-only
        return placed;
    }
    const std::string markerPath = MarkerPath({copies_[0].destination, copies_[1].destination});
    File marker;
    try {
        std::array<Entry, 2> entries;
        for (size_t k = 0; k < 2; ++k) {
            const Copy& c = copies_[k];
            entries[k] = Entry{MarkedPath(dos_, markerPath, c.work), MarkedPath(dos_, markerPath, c.target),
                               c.attributes, c.size};
        }
        marker = File::CreateNew(dos_, markerPath, Share::DenyWrite);
        marker.write(MarkerText(entries));
        marker.commit();
    } catch (const platform::RuntimeFailure&) {
        if (marker.isOpen()) {
            try {
                marker.close();
                RemoveUnlessHeld(dos_, markerPath);
            } catch (const platform::RuntimeFailure&) {
            }
        }
        giveUp();
        return placed;
    }
    placed[0] = PutOneInPlace(copies_[0]);
    if (!placed[0] && copies_[0].file.isOpen()) {
        // Nothing is in place: the marker goes, and the old pair stays.
        marker.close();
        RemoveUnlessHeld(dos_, markerPath);
        giveUp();
        return placed;
    }
    placed[1] = PutOneInPlace(copies_[1]);
    marker.close();
    // Once both are in place the marker goes; otherwise it stays, with the
    // copy that could not take its place, for FinishPairCopy to complete.
    if (placed[0] && placed[1])
        RemoveUnlessHeld(dos_, markerPath);
    else if (copies_[1].file.isOpen())
        copies_[1].file = File();  // closed, and left where it is
    return placed;
}

void FinishPairCopy(Dos& dos, const std::array<std::string, 2>& destinations, bool followLinks) {
    const std::string markerPath = MarkerPath(destinations);
    const auto removeWorkCopies = [&] {
        for (const std::string& d : destinations) {
            Place place;
            if (PlaceOf(dos, d, followLinks, place) == platform::DOS_OK)
                RemoveUnlessHeld(dos, place.work);
        }
    };
    if (CountMatchingFiles(dos, markerPath) == 0) {
        // A pair cut short before its marker: its work copies are no one's.
        removeWorkCopies();
        return;
    }
    File marker;
    std::vector<std::string> lines;
    try {
        marker = File::Open(dos, markerPath, platform::Access::Read, Share::DenyWrite);
        lines = platform::ReadTextLines(dos, markerPath, Share::DenyNone);
    } catch (const platform::RuntimeFailure& f) {
        if (f.code() == platform::FAIL_PERMISSION_DENIED) return;  // another program is at it
        throw;
    }
    std::array<Entry, 2> entries;
    if (!ReadMarker(lines, entries)) {
        // Stopped while the marker was written: nothing was in place yet.
        marker.close();
        removeWorkCopies();
        RemoveUnlessHeld(dos, markerPath);
        return;
    }
    for (Entry& e : entries) {
        e.work = UnmarkedPath(markerPath, e.work);
        e.target = UnmarkedPath(markerPath, e.target);
    }
    // A copy still waiting that is not the one the marker names (cut short
    // by something no step of ours leaves behind) cannot complete the pair:
    // the pair is undone while nothing of it is in place, never put in
    // place by half.
    for (const Entry& e : entries) {
        const std::optional<int64_t> size = SizeOf(dos, e.work);
        if (size && *size != e.size) {
            marker.close();
            for (const Entry& w : entries) RemoveUnlessHeld(dos, w.work);
            RemoveUnlessHeld(dos, markerPath);
            return;
        }
    }
    for (const Entry& e : entries) {
        if (SizeOf(dos, e.work))
            platform::ThrowIfDosError(dos.replaceWith(e.work, e.target, false), e.target);
        // In place now or before: the source's attribute word, which a
        // stop right after the rename did not give it yet.
        if (SizeOf(dos, e.target) == e.size)
            platform::ThrowIfDosError(dos.setAttributes(e.target, e.attributes), e.target);
    }
    marker.close();
    RemoveUnlessHeld(dos, markerPath);
}

}  // namespace core
