// The command-string interface of the media control interface (MCI).
#pragma once
#ifdef _WIN32
#include "platform/sdk.h"
#else
#include "platform/types.h"

constexpr DWORD MCIERR_BASE = 256;
constexpr DWORD MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5;
constexpr DWORD MCIERR_FILE_NOT_FOUND = MCIERR_BASE + 19;
constexpr DWORD MCIERR_DEVICE_NOT_INSTALLED = MCIERR_BASE + 50;

namespace pf {

// Sends a command string such as "play midi notify". 0 on success, else an
// MCIERR_ code; reply (replySize bytes) receives the answer text, and
// callback, when given, receives MM_MCINOTIFY for commands with "notify".
DWORD mciSendString(const char* command, char* reply, UINT replySize, HWND callback);

}  // namespace pf

using pf::mciSendString;
#endif  // _WIN32
