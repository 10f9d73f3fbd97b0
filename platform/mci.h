/// @file
/// The command-string interface of the media control interface (MCI), with one
/// device: the MIDI sequencer.
#pragma once
#ifdef _WIN32
#include "platform/sdk.h"
#else
#include "platform/types.h"

/// @name Errors
///@{

/// The error codes of mciSendString, from MCIERR_BASE.
constexpr DWORD MCIERR_BASE = 256;
constexpr DWORD MCIERR_UNRECOGNIZED_KEYWORD = MCIERR_BASE + 3;
constexpr DWORD MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5;
constexpr DWORD MCIERR_INVALID_DEVICE_NAME = MCIERR_BASE + 7;
constexpr DWORD MCIERR_OUT_OF_MEMORY = MCIERR_BASE + 8;
constexpr DWORD MCIERR_MISSING_COMMAND_STRING = MCIERR_BASE + 11;
constexpr DWORD MCIERR_PARAM_OVERFLOW = MCIERR_BASE + 12;
constexpr DWORD MCIERR_MISSING_STRING_ARGUMENT = MCIERR_BASE + 13;
constexpr DWORD MCIERR_MISSING_PARAMETER = MCIERR_BASE + 17;
constexpr DWORD MCIERR_FILE_NOT_FOUND = MCIERR_BASE + 19;
constexpr DWORD MCIERR_EXTENSION_NOT_FOUND = MCIERR_BASE + 25;
constexpr DWORD MCIERR_DUPLICATE_ALIAS = MCIERR_BASE + 33;
constexpr DWORD MCIERR_MISSING_DEVICE_NAME = MCIERR_BASE + 36;
constexpr DWORD MCIERR_NO_CLOSING_QUOTE = MCIERR_BASE + 38;
constexpr DWORD MCIERR_INVALID_FILE = MCIERR_BASE + 40;
constexpr DWORD MCIERR_DEVICE_NOT_INSTALLED = MCIERR_BASE + 50;
constexpr DWORD MCIERR_SEQ_PORT_INUSE = MCIERR_BASE + 81;
constexpr DWORD MCIERR_SEQ_NOMIDIPRESENT = MCIERR_BASE + 87;
///@}

namespace pf {

/// Sends a command string. 0 on success, else an MCIERR_ code; reply
/// (replySize bytes) receives the answer text, empty when there is none.
/// Understood: "open FILE type sequencer alias NAME" (FILE in double quotes
/// when it holds blanks), "seek NAME to start|end", "play NAME [notify]",
/// "stop NAME", "close NAME", "status NAME mode". A play with notify posts
/// MM_MCINOTIFY to callback when it ends: MCI_NOTIFY_SUCCESSFUL at the end of
/// the piece, MCI_NOTIFY_SUPERSEDED when another play replaces it,
/// MCI_NOTIFY_ABORTED when a stop, seek or close ends it; lParam is the device id.
DWORD mciSendString(const char* command, char* reply, UINT replySize, HWND callback);

}  // namespace pf

using pf::mciSendString;
#endif  // _WIN32
