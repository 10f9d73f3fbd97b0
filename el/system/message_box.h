/// @file
/// System-modal message boxes: the warning, the yes/no question and the error report.
/// Texts are Shift-JIS; each box composes at most 255 bytes.
#pragma once

namespace elSystem {

constexpr int MessageTextSize = 256;  ///< the bytes a box's text may take, its 0 included

/// Warning titled "メッセージ": the format expanded with its values, then "\r\n".
void Message(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Yes/no question titled "メッセージ": 1 when answered Yes, else 0.
int Question(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Error report titled "エラー発生": "where : message", after a beep. The status is
/// carried for the caller's sake and not shown. Always 0. Each report is also
/// written to standard error as one line in UTF-8, "where: message", with
/// ": name" after it when the failing call names a file or resource (cut to
/// whole characters at 511 bytes).
int Error(const char* where, const char* message, int status = 0);
/// The same, naming the file or resource the failing call was given.
int Error(const char* where, const char* message, int status, const char* name);

}  // namespace elSystem
