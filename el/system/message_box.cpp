// Message boxes over the display, owned by the main window.
#include "el/system/message_box.h"

#include <cstdarg>
#include <cstdio>

#include "el/system/program_state.h"
#include "el/system/sjis_text.h"
#include "el/system/system_internal.h"
#include "platform/messages.h"
#include "platform/system.h"

namespace elSystem {

namespace {

constexpr UINT WarningType = MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL;
constexpr UINT QuestionType = MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL;
const char* const MessageTitle = "メッセージ";
const char* const ErrorTitle = "エラー発生";

// Brings the window system's surface forward so the box is visible over a
// full-screen display, optionally beeps (elSound::Beep's standard simple
// beep), and shows the box.
int ShowBox(const char* text, const char* title, UINT type, bool beep = false) {
    if (Upward.BeforeMessageBox) Upward.BeforeMessageBox();
    if (beep) MessageBeep(0xFFFFFFFF);
    return MessageBox(Program.MainWindow, text, title, type);
}

// The format expanded with its values and "\r\n" appended, cut to the buffer.
void Compose(char (&text)[MessageTextSize], const char* format, std::va_list args) {
    char expanded[MessageTextSize];
    std::vsnprintf(expanded, sizeof expanded, format, args);
    text[0] = '\0';
    AppendSjis(text, sizeof text, expanded);
    AppendSjis(text, sizeof text, "\r\n");
}

}  // namespace

void Message(const char* format, ...) {
    char text[MessageTextSize];
    std::va_list args;
    va_start(args, format);
    Compose(text, format, args);
    va_end(args);
    ShowBox(text, MessageTitle, WarningType);
}

int Question(const char* format, ...) {
    char text[MessageTextSize];
    std::va_list args;
    va_start(args, format);
    Compose(text, format, args);
    va_end(args);
    return ShowBox(text, MessageTitle, QuestionType) == IDYES ? 1 : 0;
}

int Error(const char* where, const char* message, int status) { return Error(where, message, status, nullptr); }

int Error(const char* where, const char* message, int status, const char* name) {
    // The line on standard error, for a developer without the box or without
    // Japanese: "where: message: name".
    char line[2 * MessageTextSize] = "";
    AppendSjis(line, sizeof line, where);
    AppendSjis(line, sizeof line, ": ");
    AppendSjis(line, sizeof line, message);
    if (name) {
        AppendSjis(line, sizeof line, ": ");
        AppendSjis(line, sizeof line, name);
    }
    pf::WriteErrorLine(line);

    char text[MessageTextSize] = "";
    AppendSjis(text, sizeof text, where);
    AppendSjis(text, sizeof text, " : ");
    AppendSjis(text, sizeof text, message);
    ShowBox(text, ErrorTitle, WarningType, true);
    return 0;
}

}  // namespace elSystem
