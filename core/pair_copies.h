#pragma once
// Two files that belong together (the address file and its memo file)
// copied over two others as one step. Each copy is made complete beside the
// file it is to replace, under that file's name with the extension $$$, and
// held there; then a marker beside the first destination names both, and
// both take their places by rename. A failure or a kill before the marker
// is complete leaves the old pair as it was; once it is complete,
// FinishPairCopy (the next start, address command or diskette copy) puts in
// place what is not yet, so the two files are never from two moments.
//
// Like CopyFileKeepDate, every copy keeps its source's date, time and
// attribute word, and a copy that fails is answered by a result, without a
// prompt.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace core {

// Beside the first destination while a pair is being put in place.
inline constexpr std::string_view PAIR_COPY_MARKER = "PAIRCOPY.$$$";

// Where the work copy of a destination is made: beside it, its name with
// the extension $$$ (a followed link at it puts the copy, of the same
// name, beside the file the link names).
std::string PairWorkCopyPath(const std::string& destination);

class PairCopy {
public:
    // The two destinations (files of one directory); followLinks: a
    // symbolic link at a destination's name is followed to the file it
    // names (data files), or is itself replaced (copies onto drive A).
    PairCopy(platform::Dos& dos, std::array<std::string, 2> destinations, bool followLinks);
    // A copy that was not put in place goes.
    ~PairCopy();
    PairCopy(const PairCopy&) = delete;
    PairCopy& operator=(const PairCopy&) = delete;

    // Copies source into the work copy of destination k (0 or 1); false on
    // any failure (a full disk, a drive not ready), when nothing of it is left.
    bool Prepare(size_t k, const std::string& source);
    bool Prepared(size_t k) const { return copies_[k].file.isOpen(); }
    // The work copy goes; its destination stays as it is.
    void Discard(size_t k);
    // Puts the prepared copies in place, two of them under the marker;
    // which of them are in place after it. A failure before the first is in
    // place leaves both destinations as they were.
    std::array<bool, 2> PutInPlace();

private:
    struct Copy {
        std::string destination;  // as given
        std::string target;       // the host path of the file it replaces
        std::string work;         // the host path of the work copy
        platform::File file;      // the work copy, held deny-write
        uint16_t attributes = 0;  // the source's attribute word
        int64_t size = 0;
    };
    bool PutOneInPlace(Copy& c);

    platform::Dos& dos_;
    bool followLinks_;
    std::array<Copy, 2> copies_;
};

// Completes a pair copy that a failure or a kill interrupted once its marker
// was complete; removes the work copies of one interrupted before. A pair
// another running program is putting in place is left to it. Failures are
// run-time failures.
void FinishPairCopy(platform::Dos& dos, const std::array<std::string, 2>& destinations,
                    bool followLinks);

}  // namespace core
