// Writes the modules' folder into an installed program or library, over the
// one its build put there (platform/core/system/module.cpp: the room after the
// mark "\177el module folder:", 1024 bytes, ended by a 0). Every such room in
// the file is written (a static library may hold several objects with one).
//
//   module_folder FILE FOLDER
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: module_folder FILE FOLDER\n");
        return 2;
    }
    const std::string mark = "\177el module folder:", folder = argv[2];
    constexpr std::size_t room = 1024;
    if (folder.empty() || folder.size() >= room || folder[0] != '/') {
        std::fprintf(stderr, "module_folder: %s: not an absolute folder of fewer than %zu bytes\n",
                     argv[2], room);
        return 2;
    }
    std::vector<char> bytes;
    {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "module_folder: cannot read %s\n", argv[1]);
            return 1;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t written = 0;
    for (auto at = bytes.begin();
         (at = std::search(at, bytes.end(), mark.begin(), mark.end())) != bytes.end(); ++written) {
        at += std::ptrdiff_t(mark.size());
        if (std::size_t(bytes.end() - at) < room) break;
        std::fill_n(at, room, '\0');
        std::copy(folder.begin(), folder.end(), at);
        at += room;
    }
    if (written == 0) {
        std::fprintf(stderr, "module_folder: %s holds no modules' folder\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::in | std::ios::out);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "module_folder: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
