// Starts the headless platform on a virtual clock that only moves when told to
// (Sleep) or after many reads without a frame.
#pragma once
#include <gtest/gtest.h>

#include "platform/run.h"
#include "platform/testing.h"

inline void StartVirtualClock(DWORD tickStart, pf::MsgBoxPolicy policy = pf::MsgBoxPolicy::Default) {
    pf::Options options;
    options.virtualClock = true;
    options.tickStart = tickStart;
    options.msgbox = policy;
    ASSERT_TRUE(pf::Start(options));
}

// The line the headless message box writes to stderr (UTF-8), for Shift-JIS title and text.
inline std::string BoxLine(const char* title, const char* text) {
    return std::string(pf::ProgramName()) + ": message box \"" + pf::SjisToUtf8(title) +
           "\": " + pf::SjisToUtf8(text) + "\n";
}

// What an error report writes to stderr before its box: its own line, then the box's.
inline std::string ReportLines(const char* where, const char* message) {
    const std::string w(where), m(message);
    return pf::SjisToUtf8((w + ": " + m).c_str()) + "\n" + BoxLine("エラー発生", (w + " : " + m).c_str());
}
