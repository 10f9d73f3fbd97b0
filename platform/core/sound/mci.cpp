// The media control interface: an interpreter of the command strings for the
// one sequencer device, over the sequencer of the sound service.
#include "platform/mci.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/sound/sequencer.h"
#include "platform/core/sound/service.h"
#include "platform/core/system/options.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "platform/window.h"

namespace pf {
namespace {

constexpr LPARAM DeviceId = 1;
// 16L << 20 is 16,777,216 bytes; a file of exactly that size passes, one byte more is refused.
constexpr long MaxPieceBytes = 16L << 20;

// What the interpreter remembers between commands. A successful open fills it as its last step, so
// a failed one leaves it as it was, and close puts a default Device back.
struct Device {
    bool open = false;
    std::uint32_t session = 0;  // the sound service's, when opened
    std::string alias;
    HWND notify = nullptr;  // the window waiting for the end of a play
};
Device device;

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Blank-separated words; a word in double quotes may hold blanks.
DWORD Split(const char* command, std::vector<std::string>& words) {
    const char* p = command;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) return 0;
        // The quotes themselves are dropped, and an empty pair gives an empty word. A quote counts
        // only at a word's start: ab"c d" splits into ab"c and d", and text right after a closing
        // quote begins a new word.
        if (*p == '"') {
            const char* end = std::strchr(p + 1, '"');
            if (!end) return MCIERR_NO_CLOSING_QUOTE;
            words.emplace_back(p + 1, end);
            p = end + 1;
        } else {
            const char* end = p;
            while (*end && *end != ' ' && *end != '\t') ++end;
            words.emplace_back(p, end);
            p = end;
        }
    }
}

// A device opened under an earlier session number counts as closed, so its alias is refused and a
// new open needs no close first.
bool IsOpen() { return device.open && device.session == sound::Session(); }

// Posts at most one message per notify request, as the window is forgotten afterwards. Callers
// need not check whether a window waits. PostMessage only queues, so the window's handler does not
// run in the middle of a command.
void Tell(WPARAM code) {
    if (device.notify) PostMessage(device.notify, MM_MCINOTIFY, code, DeviceId);
    device.notify = nullptr;
}

void PieceEnded() { Tell(MCI_NOTIFY_SUCCESSFUL); }

bool EndsWith(const std::string& s, const char* tail) {
    std::size_t n = std::strlen(tail);
    return s.size() >= n && Lower(s.substr(s.size() - n)) == tail;
}

DWORD ReadPiece(const std::string& name, std::vector<std::uint8_t>& bytes) {
    std::FILE* f = OpenStream(name.c_str(), "rb");
    if (!f) return MCIERR_FILE_NOT_FOUND;
    std::uint8_t buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        if (bytes.size() + n > std::size_t(MaxPieceBytes)) {
            std::fclose(f);
            return MCIERR_INVALID_FILE;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    // fread returns 0 both at the end and on an error, so the stream is asked which it was, and
    // that has to happen before fclose.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? MCIERR_FILE_NOT_FOUND : 0;
}

DWORD Open(const std::vector<std::string>& w) {
    if (w.size() < 2) return MCIERR_MISSING_DEVICE_NAME;
    std::string type, alias;
    // Options come as pairs of keyword and value after the verb and the name, hence the step of
    // two; a repeated keyword overrides the earlier value.
    for (std::size_t i = 2; i < w.size(); i += 2) {
        std::string key = Lower(w[i]);
        if (key != "type" && key != "alias") return MCIERR_UNRECOGNIZED_KEYWORD;
        if (i + 1 >= w.size()) return MCIERR_MISSING_STRING_ARGUMENT;
        (key == "type" ? type : alias) = w[i + 1];
    }
    if (type.empty() && (EndsWith(w[1], ".mid") || EndsWith(w[1], ".midi") || EndsWith(w[1], ".rmi")))
        type = "sequencer";
    if (type.empty()) return MCIERR_EXTENSION_NOT_FOUND;
    if (Lower(type) != "sequencer") return MCIERR_INVALID_DEVICE_NAME;
    if (alias.empty()) alias = w[1];
    // Checked before the file is read, so a refused open leaves the piece in the device untouched.
    if (IsOpen()) return Lower(alias) == Lower(device.alias) ? MCIERR_DUPLICATE_ALIAS : MCIERR_SEQ_PORT_INUSE;
    if (CurrentOptions().audioNone) return MCIERR_DEVICE_NOT_INSTALLED;
    std::vector<std::uint8_t> bytes;
    if (DWORD error = ReadPiece(w[1], bytes)) return error;
    if (DWORD error = sound::OpenSequence(std::move(bytes))) return error;
    sound::SetSequenceEnd(PieceEnded);
    device = Device{true, sound::Session(), alias, nullptr};
    return 0;
}

DWORD Status(const std::vector<std::string>& w, char* reply, UINT replySize) {
    if (w.size() < 3) return MCIERR_MISSING_PARAMETER;
    if (w.size() > 3 || Lower(w[2]) != "mode") return MCIERR_UNRECOGNIZED_KEYWORD;
    const char* mode = sound::SequencePlaying() ? "playing" : "stopped";
    // The closing zero needs room too: "playing" is 7 characters, so a reply size of 7 is refused
    // and 8 is enough.
    if (!reply || replySize <= std::strlen(mode)) return MCIERR_PARAM_OVERFLOW;
    std::memcpy(reply, mode, std::strlen(mode) + 1);
    return 0;
}

DWORD Command(const std::vector<std::string>& w, char* reply, UINT replySize, HWND callback) {
    std::string verb = Lower(w[0]);
    if (verb == "open") return Open(w);
    if (verb != "seek" && verb != "play" && verb != "stop" && verb != "close" && verb != "status")
        return MCIERR_UNRECOGNIZED_COMMAND;
    if (w.size() < 2) return MCIERR_MISSING_DEVICE_NAME;
    if (!IsOpen() || Lower(w[1]) != Lower(device.alias)) return MCIERR_INVALID_DEVICE_NAME;
    if (verb == "status") return Status(w, reply, replySize);
    if (verb == "seek") {
        if (w.size() < 4) return MCIERR_MISSING_PARAMETER;
        std::string where = Lower(w[3]);
        if (w.size() > 4 || Lower(w[2]) != "to" || (where != "start" && where != "end"))
            return MCIERR_UNRECOGNIZED_KEYWORD;
        if (sound::SequencePlaying()) Tell(MCI_NOTIFY_ABORTED);
        sound::SeekSequence(where == "end");
        return 0;
    }
    if (verb == "play") {
        bool notify = w.size() == 3 && Lower(w[2]) == "notify";
        if (w.size() > 3 || (w.size() == 3 && !notify)) return MCIERR_UNRECOGNIZED_KEYWORD;
        // The window of the play before must be told before its handle is overwritten below, or
        // its request would go unanswered.
        Tell(MCI_NOTIFY_SUPERSEDED);
        sound::PlaySequence();
        device.notify = notify ? callback : nullptr;
        return 0;
    }
    if (w.size() > 2) return MCIERR_UNRECOGNIZED_KEYWORD;
    // Stop and close both cut off a waiting play. This comes before the reset below, which would
    // lose the window.
    Tell(MCI_NOTIFY_ABORTED);
    if (verb == "stop") {
        sound::StopSequence();
    } else {
        sound::CloseSequence();
        device = Device{};
    }
    return 0;
}

}  // namespace

DWORD mciSendString(const char* command, char* reply, UINT replySize, HWND callback) {
    // Emptied first, so after an error or a command other than status the caller reads an empty
    // string.
    if (reply && replySize > 0) reply[0] = '\0';
    if (!command) return MCIERR_MISSING_COMMAND_STRING;
    std::vector<std::string> words;
    if (DWORD error = Split(command, words)) return error;
    if (words.empty()) return MCIERR_MISSING_COMMAND_STRING;
    sound::Service();  // a command takes effect at the output's present time
    DWORD result = Command(words, reply, replySize, callback);
    sound::Service();
    return result;
}

}  // namespace pf
