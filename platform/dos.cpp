// The DOS layer over the host file system: drives are host directories,
// handles are host descriptors, DOS file sharing is flock(), the read-only
// attribute is the owner write bit and the other attribute bits live in an
// extended attribute.
//
// This file holds paths and drives (DOS paths resolved to host paths, names
// matched without regard to case, the drive map) and a Dos's start and end.
// Handles and locks are in dos_handles.cpp, the replace protocol and stale
// work files in dos_replace.cpp, directories, space and attributes in
// dos_directories.cpp, the name rules in dos_names.cpp, the tests' hooks in
// dos_test_seam.cpp, and the state they share in dos_impl.h.

#include "platform/dos.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_impl.h"

namespace platform {

using namespace doshost;

namespace {

std::string UpperText(std::string s) {
    for (char& c : s) c = Upper(c);
    return s;
}

// Uses stat, so a link to a directory counts as a directory and walk can enter it.
bool IsDirectory(const std::string& host) {
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of a directory whose name equals the given one without regard
// to case: the exact spelling when it exists, else the first in byte order.
bool LookupCaseBlind(const std::string& dir, const std::string& name, std::string& found) {
    struct stat st;
    // lstat accepts a dangling link as an existing entry, and an exact hit spares the directory
    // scan.
    if (::lstat(JoinPath(dir, name).c_str(), &st) == 0) {
        found = name;
        return true;
    }
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    bool any = false;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        // Keeping the smallest name makes the choice independent of the order readdir gives. Asked
        // for "readme.txt" beside "README.TXT" and "Readme.txt", it picks "README.TXT", since 'E'
        // sorts before 'e'.
        if (SameCaseBlind(n, name) && (!any || n < found)) {
            found = n;
            any = true;
        }
    }
    ::closedir(d);
    return any;
}

}  // namespace

namespace doshost {

// ASCII only and independent of the locale, so bytes above 127 must match exactly in a case-blind
// comparison.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool SameCaseBlind(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// The slash is not doubled when the directory already ends in one, which matters for the root "/".
std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// "NAME." is the name without an extension under DOS.
std::string DosComponent(const std::string& part) {
    // Takes off a single dot, so "NAME." becomes "NAME"; "." and ".." must survive because walk
    // gives them their meaning.
    if (part.size() > 1 && part.back() == '.' && part != "..") return part.substr(0, part.size() - 1);
    return part;
}

}  // namespace doshost

void Dos::Impl::mapDrive(char letter, const std::string& hostDir) {
    std::string d = hostDir;
    std::error_code ec;
    auto abs = std::filesystem::absolute(d, ec);
    if (!ec) d = abs.lexically_normal().string();
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    drives[Upper(letter)] = d;
}

int Dos::Impl::driveDir(char letter, std::string& dir) const {
    auto it = drives.find(letter);
    if (it == drives.end()) return DOS_INVALID_DRIVE;
    if (!IsDirectory(it->second)) return DOS_NOT_READY;
    dir = it->second;
    return DOS_OK;
}

int Dos::Impl::walk(const DosPath& p, size_t count, std::string& dir, bool& atRoot) const {
    if (p.host) {
        dir.assign(1, '/');
    } else if (int e = driveDir(p.drive, dir)) {
        return e;
    }
    std::vector<std::string> stack;  // host paths of the directories entered
    for (size_t i = 0; i < count; ++i) {
        std::string part = p.host ? p.parts[i] : DosComponent(p.parts[i]);
        if (part == ".") continue;
        if (part == "..") {
            if (stack.empty()) {
                if (!p.host) return DOS_PATH_NOT_FOUND;
                continue;
            }
            stack.pop_back();
            continue;
        }
        const std::string& here = stack.empty() ? dir : stack.back();
        std::string found;
        if (!LookupCaseBlind(here, part, found)) return DOS_PATH_NOT_FOUND;
        std::string next = JoinPath(here, found);
        if (!IsDirectory(next)) return DOS_PATH_NOT_FOUND;
        stack.push_back(std::move(next));
    }
    atRoot = stack.empty();
    if (!atRoot) dir = std::move(stack.back());
    return DOS_OK;
}

int Dos::Impl::resolve(const std::string& path, std::string& host, char* drive) const {
    DosPath p;
    if (int e = ParseDosPath(path, p)) return e;
    for (size_t i = 0; i < p.parts.size(); ++i) {
        const std::string& part = p.parts[i];
        if (part == "." || part == "..") continue;
        if (p.host ? HasWildcard(part) : !IsValidDosName(DosComponent(part))) return DOS_BAD_NAME;
    }
    if (drive) *drive = p.drive;
    bool atRoot = false;
    std::string last = p.parts.empty() ? std::string() : p.parts.back();
    bool lastIsName = !last.empty() && last != "." && last != "..";
    if (!lastIsName) return walk(p, p.parts.size(), host, atRoot);
    std::string dir;
    if (int e = walk(p, p.parts.size() - 1, dir, atRoot)) return e;
    std::string name = p.host ? last : DosComponent(last);
    std::string found;
    if (LookupCaseBlind(dir, name, found)) {
        name = found;
    } else if (!p.host) {
        name = UpperText(name);
    }
    host = JoinPath(dir, name);
    return DOS_OK;
}

Dos::Dos(const std::string& startDir, const std::map<std::string, std::string>& env)
    : impl_(std::make_unique<Impl>()) {
    impl_->mapDrive('C', startDir.empty() ? std::string(".") : startDir);
    const std::string prefix = "NORVAN_DRIVE_";
    for (const auto& [key, value] : env) {
        if (key.size() != prefix.size() + 1 || key.compare(0, prefix.size(), prefix) != 0) continue;
        char letter = Upper(key.back());
        if (letter < 'A' || letter > 'Z') continue;
        if (value.empty()) {
            impl_->drives.erase(letter);
        } else {
            impl_->mapDrive(letter, value);
        }
    }
}

Dos::~Dos() {
    for (auto& h : impl_->handles) {
        if (h.fd < 0) continue;
        ::close(h.fd);
        if (h.replace) ::unlink(h.host.c_str());
        if (h.lockFd >= 0) ::close(h.lockFd);
    }
    impl_->releaseOtherLocks();
}

bool Dos::driveReady(char letter) const {
    std::string dir;
    return impl_->driveDir(Upper(letter), dir) == DOS_OK;
}

int Dos::resolve(const std::string& dosPath, std::string& host) const {
    return impl_->resolve(dosPath, host);
}

bool Dos::sameFile(const std::string& a, const std::string& b) const {
    std::string ha, hb;
    if (impl_->resolve(a, ha) != DOS_OK || impl_->resolve(b, hb) != DOS_OK) return false;
    // Names are matched without regard to case, so a file not made yet is
    // the one that either spelling would make.
    if (UpperText(ha) == UpperText(hb)) return true;
    struct stat sa, sb;
    return ::stat(ha.c_str(), &sa) == 0 && ::stat(hb.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace platform
