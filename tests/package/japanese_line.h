// One line of Japanese text on a black screen, drawn the same way by a game
// built against the installed package and by the library's own build. Used
// after the library's headers, by either way of including them.
#pragma once

inline void DrawJapaneseLine(const char* line) {
    elDraw::ClearScreen();
    elDraw::BeginText(1, 24, 0, 0, 0, 0);
    elDraw::TextColor(RGB(255, 255, 255), 0, 1);
    elDraw::Text(16, 200, line);
    elDraw::EndText();
    elDraw::Flip();
}
