/*
 * Reports source lines that reach past what their floor allows. CheckSourceTree gathers the .h and
 * .cpp files of the floors in sorted order and hands the path and text of each to CheckSourceFile,
 * which can also be called alone with any text. PlaceOf turns a path into a floor and a folder,
 * both for the file and for the headers it includes, so comparing two numbers tells whether a
 * header lies above. CodeOnly blanks comments and literals without moving a character, so a
 * directive can be recognised in the blanked line and its header name read from the same raw line.
 */
#include "tests/support/layer_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace testsupport {

namespace {

// Lower than kPlatform, so tests of the form floor > kPlatform are false for a path off the
// floors. For the same reason it never counts as a floor above and needs a test of its own.
constexpr int kNoFloor = -1;
constexpr int kPlatform = 0;
constexpr int kToolkit = 1;
constexpr int kCore = 2;
constexpr int kSubsystem = 3;
constexpr int kPrograms = 4;

// These folders share one floor, so only the folder name tells them apart. CheckSourceTree has its
// own list of folders to walk, and a new subsystem must be added to both.
const char* const kSubsystems[] = {"diary", "addressbook", "utilities", "refiler"};

struct Place {
    int floor = kNoFloor;
    std::string folder;
};

// Only the text before the first slash counts: "core/config.h" gives kCore and "core", while
// "config.h" has no slash and gives kNoFloor with an empty folder.
Place PlaceOf(const std::string& path) {
    const size_t slash = path.find('/');
    if (slash == std::string::npos) return {};
    const std::string folder = path.substr(0, slash);
    if (folder == "platform") return {kPlatform, folder};
    if (folder == "toolkit") return {kToolkit, folder};
    if (folder == "core") return {kCore, folder};
    if (folder == "programs") return {kPrograms, folder};
    for (const char* s : kSubsystems)
        if (folder == s) return {kSubsystem, folder};
    return {kNoFloor, folder};
}

// Headers of the host system that only the stand-in machine may use.
bool IsHostHeader(const std::string& name) {
    // regex_match has to cover the whole name, so "sys/wait.h" and "time.h" match but
    // "core/time.h" does not.
    static const std::regex host(
        "(sys|arpa|netinet|net|linux|asm|bits)/.*|"
        "(unistd|fcntl|termios|termio|poll|dirent|pwd|grp|pthread|dlfcn|spawn|sched|"
        "semaphore|pty|utmp|utime|curses|ncurses|term|termcap|signal|time|wait|syslog|"
        "libgen|glob|fnmatch|wordexp|netdb|ifaddrs|mqueue|aio|strings)\\.h|"
        "csignal|ctime|chrono|thread|future|condition_variable|stop_token");
    return std::regex_match(name, host);
}

// Why a file may not include a project header that its floor would allow:
// a test seam ("..._test_seam.h") is for tests alone, not the program's
// folders above the machine, and a private header ("dir/name_impl.h") is
// for its own part's files (dir/name*) alone. Empty when it may.
std::string PrivateHeaderNote(const std::string& relativePath, const Place& here,
                              const std::string& name) {
    static const std::regex seam(".*_test_seam\\.h");
    static const std::regex impl("(.*)_impl\\.h");
    std::smatch m;
    if (here.floor > kPlatform && std::regex_match(name, seam))
        return "includes the tests' seam \"" + name + "\"";
    // rfind from position 0 is a prefix test. For "core/text_impl.h" the group holds "core/text",
    // so "core/text_draw.cpp" may include it and "core/menu.cpp" may not.
    if (std::regex_match(name, m, impl) && relativePath.rfind(m[1].str(), 0) != 0)
        return "includes \"" + name + "\", private to " + m[1].str() + "*";
    return {};
}

// The environment and the clock, read without the stand-in machine.
const std::regex& DirectReads() {
    // The names in the first two groups match as whole words anywhere, those in the third only
    // before an opening parenthesis. Bare time and clock must not follow a dot, a > or a word
    // character, which lets member calls such as dos.time(&t) pass. The character before them
    // becomes part of the match.
    static const std::regex reads(
        "\\b(secure_getenv|getenv|setenv|unsetenv|putenv|clearenv|environ)\\b|"
        "\\b(system_clock|steady_clock|high_resolution_clock|utc_clock|file_clock)\\b|"
        "\\b(clock_gettime|gettimeofday|localtime|localtime_r|gmtime|gmtime_r|mktime|timegm|"
        "sleep|usleep|nanosleep|sleep_for|sleep_until)\\s*\\(|"
        "(std)?::time\\s*\\(|(^|[^.>\\w])time\\s*\\(\\s*(nullptr|NULL|0|&)|"
        "(^|[^.>\\w])clock\\s*\\(\\s*\\)");
    return reads;
}

// A quick look for the words DirectReads() matches, before the slow match.
bool MayReadDirectly(const std::string& line) {
    // Each name in DirectReads() contains one of these four, as gettimeofday contains "time". A
    // name added there without one of them would never reach the regex.
    for (const char* word : {"env", "clock", "time", "sleep"})
        if (line.find(word) != std::string::npos) return true;
    return false;
}

// The text with comments and the insides of string and character literals
// blanked, line breaks kept.
std::string CodeOnly(const std::string& text) {
    std::string out = text;
    enum class In { Code, LineComment, BlockComment, String, Char } in = In::Code;
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i], next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (in) {
        case In::Code:
            // Quotes themselves stay, so #include "a.h" keeps its shape with three blanks between
            // the quotes and still matches as a directive.
            if (c == '/' && next == '/') in = In::LineComment, out[i] = ' ';
            else if (c == '/' && next == '*') in = In::BlockComment, out[i] = ' ';
            else if (c == '"') in = In::String;
            else if (c == '\'') in = In::Char;
            break;
        case In::LineComment:
            if (c == '\n') in = In::Code;
            else out[i] = ' ';
            break;
        case In::BlockComment:
            // The closing slash is blanked together with the star, so the next turn reads a space
            // and cannot take that slash for the start of another comment.
            if (c == '*' && next == '/') in = In::Code, out[i + 1] = ' ';
            if (c != '\n') out[i] = ' ';
            break;
        case In::String:
        case In::Char:
            // A backslash and the character after it are blanked as a pair, so an escaped quote
            // does not end the literal. Before a line break the backslash is blanked alone and the
            // break survives.
            if (c == '\\' && next != '\n') {
                out[i] = ' ';
                if (i + 1 < out.size()) out[++i] = ' ';
            } else if ((in == In::String && c == '"') || (in == In::Char && c == '\'')) {
                in = In::Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        }
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<LayerViolation> CheckSourceFile(const std::string& relativePath,
                                            const std::string& text) {
    std::vector<LayerViolation> found;
    const Place here = PlaceOf(relativePath);
    if (here.floor == kNoFloor) return found;
    auto note = [&](int line, std::string what) {
        found.push_back({relativePath, line, std::move(what)});
    };

    static const std::regex include("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]");
    static const std::regex directive("^\\s*#\\s*include");
    // CodeOnly keeps the length and the line breaks, so raw[i] and code[i] are the same source
    // line.
    const std::vector<std::string> raw = Lines(text), code = Lines(CodeOnly(text));
    for (size_t i = 0; i < raw.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        std::smatch m;
        // The blanked line shows that the directive is not inside a comment; the name must come
        // from the raw line, where a quoted one is still readable. Looking for '#' first spares
        // other lines the regex.
        if (i < code.size() && code[i].find('#') != std::string::npos &&
            std::regex_search(code[i], directive) &&
            std::regex_search(raw[i], m, include)) {
            const std::string name = m[2];
            if (m[1] == "<") {
                if (here.floor > kPlatform && IsHostHeader(name))
                    note(line, "includes the host header <" + name + ">");
                continue;
            }
            // The chain gives at most one note per include, the first that applies. From core/
            // (2), a diary/ header (3) is above; from diary/, an addressbook/ header is level at
            // 3, so the folders decide.
            const Place there = PlaceOf(name);
            if (std::string why = PrivateHeaderNote(relativePath, here, name); !why.empty())
                note(line, why);
            else if (there.floor == kNoFloor)
                note(line, "includes \"" + name + "\" from outside the floors");
            else if (there.floor > here.floor)
                note(line, "includes \"" + name + "\" from a floor above");
            else if (there.floor == kSubsystem && here.floor == kSubsystem &&
                     there.folder != here.folder)
                note(line, "includes \"" + name + "\" from another subsystem");
            continue;
        }
        if (here.floor > kPlatform && i < code.size() && MayReadDirectly(code[i])) {
            std::smatch read;
            if (std::regex_search(code[i], read, DirectReads()))
                note(line, "reads the environment or the clock itself: " + read.str());
        }
    }
    return found;
}

std::vector<LayerViolation> CheckSourceTree(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<LayerViolation> found;
    std::vector<fs::path> files;
    for (const char* folder : {"platform", "toolkit", "core", "diary", "addressbook", "utilities",
                               "refiler", "programs"}) {
        const fs::path dir = fs::path(root) / folder;
        // A folder that is absent is skipped, since recursive_directory_iterator would throw on
        // it.
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
                files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the report the same on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // PlaceOf needs the floor's folder first and forward slashes, hence the path relative to
        // root in generic form.
        const std::string relative = fs::relative(file, root).generic_string();
        for (LayerViolation& v : CheckSourceFile(relative, text.str())) found.push_back(v);
    }
    return found;
}

}  // namespace testsupport
