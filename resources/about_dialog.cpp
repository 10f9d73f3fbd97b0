// Dialog 107, the About box: a line of text and a default OK button.
#include "platform/window.h"
#include "resources/resources.h"

namespace {

constexpr pf::DWORD AboutStyle = pf::WS_POPUP | pf::WS_CAPTION | pf::WS_SYSMENU | pf::DS_CENTER |
                                 pf::DS_MODALFRAME | pf::DS_SETFONT;  // 0x80C808C0
constexpr pf::WORD LanguageJapanese = 0x0411;

const pf::DialogItem AboutItems[] = {
    {"BUTTON", "OK", 1000, pf::WS_CHILD | pf::WS_VISIBLE | pf::WS_TABSTOP | pf::BS_DEFPUSHBUTTON,
     67, 73, 50, 14},
    {"STATIC", "MORIVELスクリーンセーバー Ver 1.00", -1,
     pf::WS_CHILD | pf::WS_VISIBLE | pf::WS_GROUP | pf::SS_LEFT, 37, 31, 125, 10},
};

}  // namespace

const pf::DialogTemplate AboutDialog = {
    AboutStyle, 0, 0, 187, 93, "ABOUT", 9, "ＭＳ Ｐゴシック", LanguageJapanese,
    int(sizeof AboutItems / sizeof AboutItems[0]), AboutItems,
};
