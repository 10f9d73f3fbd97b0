// The library's file names (Shift-JIS, either separator, any letter case) as
// the paths the file system holds, and the opener of the library's files.
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include "platform/run.h"
#include "platform/system.h"

namespace pf {
namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The name with every letter in upper case, as Windows compares names; bytes
// that are not UTF-8 stay as they are.
std::string Folded(const std::string& name) {
    std::string out;
    auto ascii = [&] {
        for (char c : name) out.push_back(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
        return out;
    };
    // ASCII names (most are) need no locale, which is loaded at its first need.
    if (std::all_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x80; })) return ascii();
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    if (!utf8) return ascii();
    locale_t previous = uselocale(utf8);
    std::mbstate_t in{}, back{};
    for (std::size_t i = 0; i < name.size();) {
        wchar_t wc = 0;
        std::size_t n = std::mbrtowc(&wc, name.data() + i, name.size() - i, &in);
        char upper[MB_LEN_MAX];
        std::size_t m = n == 0 || n > name.size() - i ? std::size_t(-1)
                                                       : std::wcrtomb(upper, wchar_t(std::towupper(wint_t(wc))), &back);
        if (m == std::size_t(-1)) {
            out.push_back(name[i++]);
            in = back = std::mbstate_t{};
            continue;
        }
        out.append(upper, m);
        i += n;
    }
    uselocale(previous);
    return out;
}

// The entry of folder that equals name but for letter case (the first in byte
// order when several do), or empty.
std::string CaseMatch(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string want = Folded(name), best;
    while (dirent* e = readdir(dir)) {
        std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        if (Folded(entry) == want && (best.empty() || entry < best)) best = entry;
    }
    closedir(dir);
    return best;
}

// Adds one name to resolved: the name itself when it exists; else, when it
// holds backslashes, its parts between them; else the entry that differs only
// in letter case, when there is one; else the name as given.
void AddName(std::string& resolved, const std::string& name) {
    if (name.empty() || name == "." || name == ".." || Exists(Join(resolved, name))) {
        if (!name.empty()) resolved = Join(resolved, name);
        return;
    }
    if (name.find('\\') != std::string::npos) {
        std::size_t start = 0;
        for (std::size_t end; (end = name.find('\\', start)) != std::string::npos; start = end + 1)
            AddName(resolved, name.substr(start, end - start));
        AddName(resolved, name.substr(start));
        return;
    }
    std::string match = CaseMatch(resolved, name);
    resolved = Join(resolved, match.empty() ? name : match);
}

struct OpenMode {
    int flags = 0;
    bool truncate = false;
    const char* streamMode = "r";
};

// The fopen modes: r, w, a, each with + and with b, t or x.
bool ParseMode(const char* mode, OpenMode& out) {
    bool update = std::strchr(mode, '+') != nullptr;
    int access = update ? O_RDWR : O_WRONLY;
    switch (mode[0]) {
    case 'r':
        out.flags = update ? O_RDWR : O_RDONLY;
        out.streamMode = update ? "r+" : "r";
        break;
    case 'w':
        out.flags = access | O_CREAT;
        out.truncate = true;
        out.streamMode = update ? "w+" : "w";
        break;
    case 'a':
        out.flags = access | O_CREAT | O_APPEND;
        out.streamMode = update ? "a+" : "a";
        break;
    default:
        return false;
    }
    if (std::strchr(mode, 'x')) out.flags |= O_EXCL;
    return true;
}

}  // namespace

std::string NativePath(const char* name) {
    if (!name) return {};
    std::string path = SjisToFileSystem(name);
    if (path.empty() || Exists(path)) return path;
    // Most names not found are in a folder that exists as given (a plain
    // path): only the name itself is matched then, without a look at each
    // folder on the way.
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && slash + 1 < path.size() &&
        path.find('\\') == std::string::npos && path.find("//") == std::string::npos &&
        path.find("/.") == std::string::npos && path.compare(0, 2, "./") != 0) {
        const std::string folder = path.substr(0, slash), last = path.substr(slash + 1);
        if (last != "." && last != ".." && Exists(folder)) {
            const std::string match = CaseMatch(folder, last);
            return Join(folder, match.empty() ? last : match);
        }
    }
    std::string resolved = path[0] == '/' || path[0] == '\\' ? "/" : "";
    std::size_t start = 0;
    for (std::size_t end; (end = path.find('/', start)) != std::string::npos; start = end + 1)
        AddName(resolved, path.substr(start, end - start));
    AddName(resolved, path.substr(start));
    if ((path.back() == '/' || path.back() == '\\') && !resolved.empty() && resolved.back() != '/')
        resolved += '/';
    return resolved;
}

std::FILE* OpenStream(const char* name, const char* mode) {
    OpenMode m;
    if (!name || !mode || !ParseMode(mode, m)) {
        errno = EINVAL;
        return nullptr;
    }
    std::string path = NativePath(name);
    // Without O_NONBLOCK a FIFO would wait in open for a writer.
    int fd = open(path.c_str(), m.flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat st {};
    int error = 0;
    if (fstat(fd, &st) != 0) error = errno;
    else if (S_ISDIR(st.st_mode)) error = EISDIR;
    else if (!S_ISREG(st.st_mode)) error = ENXIO;  // a FIFO, device or socket is not a file here
    else if (m.truncate && ftruncate(fd, 0) != 0) error = errno;
    else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) error = errno;
    std::FILE* file = error ? nullptr : fdopen(fd, m.streamMode);
    if (!file) {
        if (!error) error = errno;
        close(fd);
        errno = error;
    }
    return file;
}

}  // namespace pf
