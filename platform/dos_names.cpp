// DOS names, wildcards, packed stamps and the error tables of the DOS layer.

#include <cerrno>
#include <cstring>

#include "platform/dos.h"
#include "platform/dos_impl.h"
#include "platform/runtime_failure.h"

namespace platform {

namespace {

using doshost::Upper;

bool IsBadNameChar(char c) {
    // The cast keeps bytes from 0x80 up out of this test; where char is signed they would be
    // negative and count as control characters.
    if (static_cast<unsigned char>(c) < 0x20) return true;
    return std::strchr("\"/\\[]:|<>+=;,*?", c) != nullptr && c != '\0';
}

// The eleven blank-padded characters of a directory entry's name and
// extension. A pattern's "*" fills the rest of its field with "?".
// False when the text cannot be laid out so.
bool NameFields(const std::string& s, bool pattern, char out[11]) {
    // Blanks go in first so that short fields compare equal by padding: "ab.c" is laid out as AB,
    // six blanks, C, two blanks.
    std::memset(out, ' ', 11);
    if (s.empty()) return false;
    // The dot entries are copied whole, since splitting them at the first dot would leave an empty
    // base and refuse them.
    if (s == "." || s == "..") {
        std::memcpy(out, s.data(), s.size());
        return true;
    }
    size_t dot = s.find('.');
    std::string base = s.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    if (base.empty()) return false;
    // Only a name is held to the 8.3 lengths. An overlong pattern is cut to the field width by
    // fill instead.
    if (!pattern) {
        if (base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos) return false;
    }
    auto fill = [&](const std::string& part, char* field, size_t width) {
        for (size_t i = 0; i < part.size() && i < width; ++i) {
            // Whatever follows the star in the same field is ignored: "A*B.C" gives A and seven
            // "?" in the name field.
            if (pattern && part[i] == '*') {
                for (size_t j = i; j < width; ++j) field[j] = '?';
                return;
            }
            field[i] = Upper(part[i]);
        }
    };
    fill(base, out, 8);
    fill(ext, out + 8, 3);
    return true;
}

}  // namespace

// Only splits the text: the parts are not checked against the DOS name rules, and "." and ".."
// come through as ordinary parts.
int ParseDosPath(const std::string& path, DosPath& out) {
    out = {};
    if (path.empty() || path.find('\0') != std::string::npos) return DOS_BAD_NAME;
    std::string rest = path;
    // Only a forward slash in front marks a host path, and drive is then left unset; a leading
    // backslash falls through to drive C.
    if (path[0] == '/') {
        out.host = true;
    } else if (path.size() >= 2 && path[1] == ':') {
        char d = Upper(path[0]);
        if (d < 'A' || d > 'Z') return DOS_BAD_NAME;
        out.drive = d;
        // "D:X" and "D:\X" give the same result, as no trace of a leading separator is kept.
        rest = path.substr(2);
    } else {
        out.drive = 'C';
    }
    std::string part;
    for (char c : rest) {
        if (c == '\\' || c == '/') {
            // Empty parts are dropped, so doubled, leading and trailing separators do not count:
            // "C:\A\\B" yields A and B.
            if (!part.empty()) out.parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) out.parts.push_back(part);
    return DOS_OK;
}

// Lower case passes, and so does a trailing dot: "NAME." has an empty extension. Wildcards are
// refused, so a pattern is not a valid name.
bool IsValidDosName(const std::string& component) {
    if (component.empty() || component == "." || component == "..") return false;
    for (char c : component)
        if (c != '.' && IsBadNameChar(c)) return false;
    size_t dot = component.find('.');
    if (dot == 0) return false;
    if (dot == std::string::npos) return component.size() <= 8;
    if (dot > 8) return false;
    std::string ext = component.substr(dot + 1);
    return ext.size() <= 3 && ext.find('.') == std::string::npos;
}

bool MatchDosWildcard(const std::string& pattern, const std::string& name) {
    // A host file whose name does not fit 8.3 matches no pattern, not even "*.*".
    if (name != "." && name != ".." && !IsValidDosName(name)) return false;
    char p[11], n[11];
    if (!NameFields(pattern, true, p) || !NameFields(name, false, n)) return false;
    // A "?" also matches the blank padding, so "A?.TXT" finds A.TXT. A lone "*" leaves the
    // extension blank and finds only names without one.
    for (int i = 0; i < 11; ++i)
        if (p[i] != '?' && p[i] != n[i]) return false;
    return true;
}

// The year has seven bits, 1980 to 2107, and wraps outside them: 1979 packs as 2107. 14 March 1995
// is 15, 3 and 14, packed as 0x1E6E.
uint16_t PackDosDate(int year, int month, int day) {
    return uint16_t(((year - 1980) & 0x7F) << 9 | (month & 0x0F) << 5 | (day & 0x1F));
}

// Odd seconds are rounded down: 13:45:31 packs as 0x6DAF and unpacks as 13:45:30.
uint16_t PackDosTime(int hour, int minute, int second) {
    return uint16_t((hour & 0x1F) << 11 | (minute & 0x3F) << 5 | ((second / 2) & 0x1F));
}

// Nothing is range-checked; a stamp of 0 unpacks to month 0 and day 0 of 1980.
void UnpackDosDate(uint16_t d, int& year, int& month, int& day) {
    year = 1980 + (d >> 9);
    month = (d >> 5) & 0x0F;
    day = d & 0x1F;
}

void UnpackDosTime(uint16_t t, int& hour, int& minute, int& second) {
    hour = t >> 11;
    minute = (t >> 5) & 0x3F;
    second = (t & 0x1F) * 2;
}

int FailureForDosError(int dosError) {
    switch (dosError) {
    case DOS_OK: return 0;
    case DOS_FILE_NOT_FOUND: return FAIL_FILE_NOT_FOUND;
    case DOS_PATH_NOT_FOUND: return FAIL_PATH_NOT_FOUND;
    case DOS_TOO_MANY_FILES: return FAIL_TOO_MANY_FILES;
    case DOS_ACCESS_DENIED: return FAIL_PATH_ACCESS;
    case DOS_OUT_OF_MEMORY: return FAIL_OUT_OF_MEMORY;
    case DOS_INVALID_DRIVE: return FAIL_PATH_NOT_FOUND;
    case DOS_NOT_SAME_DEVICE: return FAIL_RENAME_ACROSS_DISKS;
    case DOS_NO_MORE_FILES: return FAIL_FILE_NOT_FOUND;
    // A write-protected diskette is refused permission, as BASIC reports it.
    case DOS_WRITE_PROTECTED: return FAIL_PERMISSION_DENIED;
    case DOS_NOT_READY: return FAIL_DISK_NOT_READY;
    case DOS_SHARING_VIOLATION:
    case DOS_LOCK_VIOLATION: return FAIL_PERMISSION_DENIED;
    case DOS_DISK_FULL: return FAIL_DISK_FULL;
    case DOS_FILE_EXISTS: return FAIL_FILE_EXISTS;
    case DOS_BAD_NAME: return FAIL_BAD_FILE_NAME;
    default: return FAIL_DEVICE_IO;  // general failure, invalid handle, anything else
    }
}

// Callers must pass errno as the failed call left it, so beginReplace converts it before closing
// the lock descriptor.
int DosErrorForErrno(int hostErrno) {
    switch (hostErrno) {
    case 0: return DOS_OK;
    case ENOENT: return DOS_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP: return DOS_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return DOS_TOO_MANY_FILES;
    case EACCES:
    case EPERM:
    case EISDIR: return DOS_ACCESS_DENIED;
    case EBADF: return DOS_INVALID_HANDLE;
    case ENOMEM: return DOS_OUT_OF_MEMORY;
    case EXDEV: return DOS_NOT_SAME_DEVICE;
    case EROFS: return DOS_WRITE_PROTECTED;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return DOS_NOT_READY;
    // A non-blocking flock reports a conflicting holder as EWOULDBLOCK, which makes a held lock a
    // sharing violation.
    case EWOULDBLOCK:
    case ETXTBSY:
    case EBUSY: return DOS_SHARING_VIOLATION;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DOS_DISK_FULL;
    case EEXIST:
    case ENOTEMPTY: return DOS_FILE_EXISTS;
    case ENAMETOOLONG:
    case EILSEQ: return DOS_BAD_NAME;
    default: return DOS_GENERAL_FAILURE;  // EIO and the rest
    }
}

}  // namespace platform
