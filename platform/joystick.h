/// @file
/// The multimedia joystick functions (joyGetPosEx, joyConfigChanged) over the backend's joysticks.
#pragma once
#ifdef _WIN32
#include "platform/sdk.h"
#else
#include "platform/types.h"

/// The result of the multimedia calls: JOYERR_NOERROR or an error.
using MMRESULT = UINT;

/// A joystick's reading, as joyGetPosEx fills it.
struct JOYINFOEX {
    DWORD dwSize;   ///< the record's size, set by the caller (52)
    DWORD dwFlags;  ///< JOY_RETURN flags: the fields asked for
    ///@{
    /// The six axes, 0..65535 (X and Y the stick; the others 0).
    DWORD dwXpos, dwYpos, dwZpos, dwRpos, dwUpos, dwVpos;
    ///@}
    DWORD dwButtons;       ///< the buttons held, bit 0 = button 1
    DWORD dwButtonNumber;  ///< the number of buttons held
    DWORD dwPOV;           ///< the hat, in hundredths of a degree; JOY_POVCENTERED
    ///@{
    /// Not used.
    DWORD dwReserved1, dwReserved2;
    ///@}
};
static_assert(sizeof(JOYINFOEX) == 52);

/// @name Joystick ids, flags and errors
///@{

/// The two joysticks' ids; the JOY_RETURN flags of a reading; its errors; the
/// hat at rest.
constexpr UINT JOYSTICKID1 = 0, JOYSTICKID2 = 1;
constexpr DWORD JOY_RETURNX = 0x01, JOY_RETURNY = 0x02, JOY_RETURNZ = 0x04, JOY_RETURNR = 0x08,
                JOY_RETURNU = 0x10, JOY_RETURNV = 0x20, JOY_RETURNPOV = 0x40,
                JOY_RETURNBUTTONS = 0x80, JOY_RETURNALL = 0xFF, JOY_USEDEADZONE = 0x800;
constexpr MMRESULT JOYERR_NOERROR = 0, JOYERR_PARMS = 165, JOYERR_NOCANDO = 166,
                   JOYERR_UNPLUGGED = 167;

constexpr DWORD JOY_POVCENTERED = 0xFFFF;
///@}

namespace pf {

/// @name Positions
///@{

/// Positions run from 0 to 65535 with the centre at 32767.
constexpr DWORD JoystickCenter = 32767, JoystickMax = 65535;
///@}
/// With JOY_USEDEADZONE, positions this close to the centre read as the centre.
constexpr DWORD JoystickDeadZone = 1024;

/// One joystick as a backend sees it: the stick and up to 32 buttons (bit 0 = button 1).
struct JoystickReading {
    ///@{
    /// The stick, 0..65535 each.
    DWORD x = JoystickCenter, y = JoystickCenter;
    ///@}
    DWORD buttons = 0;  ///< the buttons held
};

/// Fills info with the fields dwFlags asks for, from the backend's joystick
/// (the desktop's game controllers and joysticks; the headless input script).
/// X and Y come from the stick, buttons from its buttons; the other axes read 0
/// and the point-of-view hat JOY_POVCENTERED. JOYERR_UNPLUGGED when nothing is
/// attached as this id, JOYERR_PARMS for an id other than 0 and 1 or a record
/// whose dwSize is not 52.
MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info);
/// Asks the system to reread the joystick configuration.
MMRESULT joyConfigChanged(DWORD flags);

}  // namespace pf

using pf::joyGetPosEx;
using pf::joyConfigChanged;
#endif  // _WIN32
