// The MCI command interpreter on any command strings, one a line, each sent
// with a reply buffer of a size the line's length chooses. After the first
// 0 byte come the bytes of a MIDI piece, which "%p" in a command names. The
// reply is always ended within its buffer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "el/app/host_state.h"
#include "fuzz/support.h"
#include "fuzz/targets.h"
#include "platform/mci.h"
#include "platform/system.h"

namespace fuzz {
namespace {

// The words of a command as the interpreter splits them: blanks between,
// double quotes around a word with blanks.
std::vector<std::string> Words(const std::string& command) {
    std::vector<std::string> words;
    for (std::size_t at = 0;;) {
        at = command.find_first_not_of(" \t", at);
        if (at == std::string::npos) return words;
        bool quoted = command[at] == '"';
        std::size_t end = quoted ? command.find('"', at + 1) : command.find_first_of(" \t", at);
        if (quoted && end == std::string::npos) return words;
        words.push_back(command.substr(at + quoted, (end == std::string::npos ? command.size() : end) - at - quoted));
        if (end == std::string::npos) return words;
        at = end + quoted;
    }
}

}  // namespace

int Mci(const std::uint8_t* data, std::size_t size) {
    StartDisplayOnce();
    const auto* text = reinterpret_cast<const char*>(data);
    const std::size_t commandsEnd = std::find(data, data + size, 0) - data;
    const std::string piece = ScratchFolder() + "/piece.mid";
    std::FILE* f = std::fopen(piece.c_str(), "wb");
    if (!f) return 0;
    if (commandsEnd + 1 < size) std::fwrite(data + commandsEnd + 1, 1, size - commandsEnd - 1, f);
    std::fclose(f);

    std::vector<std::string> opened;  // names a successful open may have given the device
    std::size_t start = 0;
    while (start < commandsEnd) {
        std::size_t end = std::string(text + start, commandsEnd - start).find('\n');
        end = end == std::string::npos ? commandsEnd : start + end;
        std::string command(text + start, end - start);
        for (std::size_t at; (at = command.find("%p")) != std::string::npos;) command.replace(at, 2, piece);
        start = end + 1;
        const UINT replySizes[] = {0, 1, 7, 8, 128};
        const UINT replySize = replySizes[command.size() % 5];
        std::vector<char> reply(replySize ? replySize : 1, 'x');
        DWORD result = mciSendString(command.c_str(), replySize ? reply.data() : nullptr, replySize,
                                     Program.MainWindow);
        if (replySize && !std::memchr(reply.data(), 0, replySize)) Fail("mci", "reply not ended");
        if (result != 0 && (result < MCIERR_BASE || result > MCIERR_BASE + 0x200))
            Fail("mci", "result " + std::to_string(result) + " is no MCI error");
        std::vector<std::string> w = Words(command);
        if (result == 0 && w.size() >= 2) opened.insert(opened.end(), w.begin() + 1, w.end());
        pf::Sleep(20);
    }
    // Nothing stays open for the next input.
    for (const std::string& name : opened) mciSendString(("close \"" + name + "\"").c_str(), nullptr, 0, nullptr);
    return 0;
}

}  // namespace fuzz
