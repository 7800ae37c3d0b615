// The program's ordinary file handling: DOS calls whose failures are thrown.

#include "platform/file.h"

#include <utility>

namespace platform {

void ThrowIfDosError(int dosError, const std::string& what) {
    if (dosError != DOS_OK) throw RuntimeFailure(FailureForDosError(dosError), what);
}

void RemoveIfPresent(Dos& dos, const std::string& path) {
    const int e = dos.remove(path);
    // Only a missing file is excused; any other error, such as a missing directory, still throws.
    // Success passes through as DOS_OK.
    if (e != DOS_FILE_NOT_FOUND) ThrowIfDosError(e, path);
}

File::~File() {
    // The result of the close is dropped, since a destructor must not throw. A caller that has to
    // know about a failed close calls close() itself.
    if (isOpen()) dos_->close(handle_);
}

File::File(File&& o) noexcept : dos_(o.dos_), handle_(std::exchange(o.handle_, -1)) {}

File& File::operator=(File&& o) noexcept {
    // Without this test, a file moved onto itself would close its handle and then go on holding
    // the closed number.
    if (this != &o) {
        // The old handle is closed through the old dos_, so this has to come before dos_ is taken
        // over.
        if (isOpen()) dos_->close(handle_);
        dos_ = o.dos_;
        handle_ = std::exchange(o.handle_, -1);
    }
    return *this;
}

namespace {

// The file a DOS call opened, or its failure thrown.
File Opened(Dos& dos, int dosError, int handle, const std::string& path) {
    ThrowIfDosError(dosError, path);
    return File(dos, handle);
}

// Every byte written to a handle, or the failure thrown (61 for a full disk).
void WriteAllOrThrow(Dos& dos, int handle, const void* buf, size_t n) {
    size_t put = 0;
    ThrowIfDosError(dos.write(handle, buf, n, put));
    // A write can return DOS_OK and still store fewer bytes than asked; that short count is what
    // signals the full disk.
    if (put < n) throw RuntimeFailure(FAIL_DISK_FULL);
}

}  // namespace

File File::Open(Dos& dos, const std::string& path, Access access, Share share, bool followLinks) {
    int h = -1;
    int e = dos.open(path, access, share, h, followLinks);
    return Opened(dos, e, h, path);
}

File File::OpenOrCreate(Dos& dos, const std::string& path, Share share, bool followLinks) {
    int h = -1;
    int e = dos.open(path, Access::ReadWrite, share, h, followLinks);
    // Another program may make the file between the failed open and createNew. DOS_FILE_EXISTS
    // then leads to a second open, and since createNew never truncates, the other program's
    // contents survive. There is one retry only: if the file has vanished again, that error is
    // thrown.
    if (e == DOS_FILE_NOT_FOUND) {
        e = dos.createNew(path, share, h);
        if (e == DOS_FILE_EXISTS) e = dos.open(path, Access::ReadWrite, share, h, followLinks);
    }
    return Opened(dos, e, h, path);
}

File File::Create(Dos& dos, const std::string& path, Share share, uint16_t attr) {
    int h = -1;
    int e = dos.create(path, attr, share, h);
    return Opened(dos, e, h, path);
}

File File::CreateNew(Dos& dos, const std::string& path, Share share) {
    int h = -1;
    int e = dos.createNew(path, share, h);
    return Opened(dos, e, h, path);
}

namespace {

// A file opened for appending: the position after its last byte, over a
// closing Ctrl-Z.
void SeekToAppend(File& f) {
    int64_t end = f.size();
    // A closing Ctrl-Z is written over, or reading would stop before the new lines.
    if (end > 0) {
        f.seek(end - 1);
        char last = 0;
        // In a 10-byte file ending in Ctrl-Z, end drops from 10 to 9. The read has moved the
        // position on, so the seek below is needed to put it back on that byte.
        if (f.read(&last, 1) == 1 && last == 0x1A) --end;
    }
    f.seek(end);
}

}  // namespace

File File::Append(Dos& dos, const std::string& path, Share share, bool followLinks) {
    File f = OpenOrCreate(dos, path, share, followLinks);
    SeekToAppend(f);
    return f;
}

int64_t File::size() const {
    // A closed file may have a null dos_, so it is given -1 here without a call, and then fails
    // like a refused handle.
    int64_t n = isOpen() ? dos_->size(handle_) : -1;
    if (n < 0) ThrowIfDosError(DOS_INVALID_HANDLE);
    return n;
}

void File::seek(int64_t pos) {
    ThrowIfDosError(isOpen() ? dos_->seek(handle_, pos) : int(DOS_INVALID_HANDLE));
}

int64_t File::tell() const {
    int64_t n = isOpen() ? dos_->tell(handle_) : -1;
    if (n < 0) ThrowIfDosError(DOS_INVALID_HANDLE);
    return n;
}

size_t File::read(void* buf, size_t n) {
    size_t got = 0;
    ThrowIfDosError(isOpen() ? dos_->read(handle_, buf, n, got) : int(DOS_INVALID_HANDLE));
    return got;
}

std::string File::readAll() {
    std::string all;
    char buf[16384];
    for (;;) {
        size_t got = read(buf, sizeof buf);
        all.append(buf, got);
        // A short read marks the end of the file. A file of exactly 16384 bytes takes a second
        // read, which returns 0.
        if (got < sizeof buf) return all;
    }
}

void File::write(const void* buf, size_t n) {
    // This check must come first, because dos_ is dereferenced on the next line and is null in a
    // default-constructed File.
    if (!isOpen()) ThrowIfDosError(DOS_INVALID_HANDLE);
    WriteAllOrThrow(*dos_, handle_, buf, n);
}

void File::commit() {
    ThrowIfDosError(isOpen() ? dos_->commit(handle_) : int(DOS_INVALID_HANDLE), "commit");
}

void File::truncate(int64_t length) {
    ThrowIfDosError(isOpen() ? dos_->truncate(handle_, length) : int(DOS_INVALID_HANDLE));
}

void File::cutBackTo(int64_t length) noexcept {
    try {
        // The file is only ever shortened; one that did not grow is left alone.
        if (size() > length) truncate(length);
    } catch (const RuntimeFailure&) {
    }
}

void File::close() {
    if (!isOpen()) return;
    // The handle is given up before the DOS call, so the destructor does not close it again when
    // this close fails.
    int h = std::exchange(handle_, -1);
    ThrowIfDosError(dos_->close(h));
}

int64_t File::recordCount(size_t recordLength) const {
    if (recordLength == 0) return 0;
    // To the nearest whole number, an exact half to the even neighbour.
    const int64_t len = int64_t(recordLength), length = size();
    int64_t n = length / len;
    // Comparing twice the remainder with the length avoids fractions. With 4-byte records, 10
    // bytes are an exact half and stay at 2, 14 bytes are a half above the odd 3 and become 4, and
    // 11 bytes round up to 3.
    const int64_t twice = 2 * (length % len);
    if (twice > len || (twice == len && n % 2 == 1)) ++n;
    return n;
}

std::string File::readRecord(int64_t number, size_t recordLength) {
    if (number < 1) throw RuntimeFailure(FAIL_BAD_RECORD_NUMBER);
    seek((number - 1) * int64_t(recordLength));
    std::string rec(recordLength, '\0');
    // The string is cut to the bytes actually read and then filled with zeros, so the result has
    // recordLength bytes even at or past the end of the file.
    rec.resize(read(rec.data(), recordLength));
    rec.resize(recordLength, '\0');
    return rec;
}

void File::writeRecord(int64_t number, const std::string& bytes) {
    if (number < 1) throw RuntimeFailure(FAIL_BAD_RECORD_NUMBER);
    const int64_t length = size();
    // The offset comes from the size of bytes, so callers must pass records at their full, fixed
    // length. Record 3 of 128 bytes starts at offset 256.
    seek((number - 1) * int64_t(bytes.size()));
    try {
        write(bytes);
    } catch (const RuntimeFailure&) {
        // If a 100-byte file reached 130 before the write failed, it is cut back to 100. cutBackTo
        // handles its own failure, so the throw below passes on the write's.
        cutBackTo(length);
        throw;
    }
}

Replacement::Replacement(Dos& dos, const std::string& path, bool followLinks,
                         Durability durability)
    : dos_(dos) {
    ThrowIfDosError(dos_.beginReplace(path, handle_, followLinks, durability), path);
}

Replacement::~Replacement() {
    // This also runs when an exception unwinds past an uncommitted replacement, which leaves the
    // target as it was.
    if (!done_ && handle_ >= 0) dos_.abortReplace(handle_);
}

void Replacement::write(const void* buf, size_t n) {
    if (done_) ThrowIfDosError(DOS_INVALID_HANDLE);
    WriteAllOrThrow(dos_, handle_, buf, n);
}

void Replacement::commit() {
    if (done_) ThrowIfDosError(DOS_INVALID_HANDLE);
    // Set before the call, so a failed commit is final: neither a second commit nor the destructor
    // uses the handle again.
    done_ = true;
    ThrowIfDosError(dos_.commitReplace(handle_));
}

void ReplaceFile(Dos& dos, const std::string& path, const std::string& bytes, bool followLinks,
                 Durability durability) {
    Replacement file(dos, path, followLinks, durability);
    file.write(bytes);
    file.commit();
}

Rewrite::Rewrite(Dos& dos, const std::string& path)
    : dos_(dos), path_(path), held_(File::Open(dos, path, Access::Read, Share::DenyWrite)) {
    // Read only after the deny-write open has succeeded, so the contents cannot be changed by
    // others before replace().
    contents_ = held_.readAll();
}

void Rewrite::replace(const std::string& bytes) {
    // The replacement sees this program's own lock on the file and keeps it.
    ReplaceFile(dos_, path_, bytes);
    // Reached only when the replacement succeeded. If it throws, the file stays held until this
    // object is destroyed.
    held_.close();
}

std::vector<std::string> ReadTextLines(Dos& dos, const std::string& path, Share share) {
    File f = File::Open(dos, path, Access::Read, share);
    std::string text = f.readAll();
    // The first Ctrl-Z anywhere ends the text, and whatever follows it is ignored.
    size_t eof = text.find('\x1A');
    if (eof != std::string::npos) text.resize(eof);
    std::vector<std::string> lines;
    size_t start = 0;
    // A final LF adds no empty line: "a\nb" and "a\nb\n" both give two lines, and an empty file
    // gives none.
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        size_t end = lf == std::string::npos ? text.size() : lf;
        std::string line = text.substr(start, end - start);
        // A CR is dropped only when an LF follows it; one at the end of an unterminated last line
        // stays in the text.
        if (lf != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = lf == std::string::npos ? text.size() : lf + 1;
    }
    return lines;
}

void WriteTextLine(File& f, const std::string& line) { f.write(line + "\r\n"); }

}  // namespace platform
