// Dialog 107, the About box: a line of text and a default OK button.
#include "platform/window.h"
#include "resources/resources.h"

namespace {

constexpr DWORD AboutStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER |
                                 DS_MODALFRAME | DS_SETFONT;  // 0x80C808C0
constexpr WORD LanguageJapanese = 0x0411;

const pf::DialogItem AboutItems[] = {
    {"BUTTON", "OK", 1000, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
     67, 73, 50, 14},
    {"STATIC", "MORIVELスクリーンセーバー Ver 1.00", -1,
     WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 37, 31, 125, 10},
};

}  // namespace

const pf::DialogTemplate AboutDialog = {
    AboutStyle, 0, 0, 187, 93, "ABOUT", 9, "ＭＳ Ｐゴシック", LanguageJapanese,
    int(sizeof AboutItems / sizeof AboutItems[0]), AboutItems,
};
