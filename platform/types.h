/// @file
/// Basic types of the platform layer, shaped like the Win32 ones the library calls.
///
/// The platform's Win32-shaped names live in the global namespace, spelt as the
/// Windows SDK spells them, so the system's code compiles against either. Types
/// and constants are declared there directly; functions and classes are
/// implemented by the core in namespace pf and exported with using-declarations.
/// The platform's own helpers with no SDK counterpart stay in namespace pf.
/// Built for Windows, every such header gives the SDK's own declarations
/// instead (platform/sdk.h).
#pragma once
#ifdef _WIN32
#include "platform/sdk.h"
#else
#include <cstddef>
#include <cstdint>

/// @name Integer types
/// The Win32 names of the integer types, at the same sizes.
///@{

/// An unsigned byte.
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using SHORT = std::int16_t;
using BOOL = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HRESULT = std::int32_t;
using INT_PTR = std::intptr_t;
///@}

/// @name Calling conventions
/// Of callbacks and entry points; they matter on 32-bit Windows only.
///@{

/// The calling convention of a callback (a window procedure).
#define CALLBACK
#define WINAPI
///@}

constexpr BOOL TRUE = 1;   ///< BOOL true
constexpr BOOL FALSE = 0;  ///< BOOL false

constexpr HRESULT S_OK = 0;                      ///< the status of success
constexpr HRESULT E_FAIL = HRESULT(0x80004005);  ///< the status of an unspecified failure

/// A rectangle: right and bottom are exclusive.
struct RECT {
    ///@{
    /// Its edges.
    LONG left, top, right, bottom;
    ///@}
};
/// A point.
struct POINT {
    ///@{
    /// Its coordinates.
    LONG x, y;
    ///@}
};
/// A size.
struct SIZE {
    ///@{
    /// Width and height.
    LONG cx, cy;
    ///@}
};

/// A globally unique id (a display device's).
struct GUID {
    DWORD data1;  ///< its first 32 bits
    ///@{
    /// The next 16 bits each.
    WORD data2, data3;
    ///@}
    BYTE data4[8];  ///< its last 64 bits
};

/// Handles, typed as the SDK types them: the kinds it keeps apart are distinct
/// pointer types here too, and the generic ones (HANDLE, HGDIOBJ, HGLOBAL) are
/// void pointers, so a generic handle needs a cast to the kind it holds.
/// Windows are numbered in a table, so a stale handle is recognised rather
/// than followed.
/// @name Handles
///@{

/// A handle of any kind.
using HANDLE = void*;
#define PF_HANDLE(name) \
    struct name##__;    \
    using name = name##__*
PF_HANDLE(HWND);
PF_HANDLE(HINSTANCE);
PF_HANDLE(HICON);
PF_HANDLE(HMENU);
PF_HANDLE(HDC);
PF_HANDLE(HRSRC);
PF_HANDLE(HBITMAP);
PF_HANDLE(HBRUSH);
PF_HANDLE(HPEN);
PF_HANDLE(HFONT);
#undef PF_HANDLE
using HGDIOBJ = void*;  ///< any GDI object
using HGLOBAL = HANDLE;
using HCURSOR = HICON;
using HMODULE = HINSTANCE;
///@}

/// The low 16 bits of a message value.
constexpr WORD LOWORD(std::uintptr_t v) { return WORD(v & 0xFFFF); }
/// Bits 16..31 of a message value.
constexpr WORD HIWORD(std::uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
/// An LPARAM of two 16-bit halves.
constexpr LPARAM MAKELPARAM(int lo, int hi) {
    return LPARAM(DWORD(WORD(lo)) | (DWORD(WORD(hi)) << 16));
}
/// A WPARAM of two 16-bit halves.
constexpr WPARAM MAKEWPARAM(int lo, int hi) { return WPARAM(MAKELPARAM(lo, hi)); }

/// Integer resource names (ids below 65536 passed in place of a name).
inline const char* MAKEINTRESOURCE(int id) {
    return reinterpret_cast<const char*>(std::uintptr_t(WORD(id)));
}
/// True for an integer resource name.
inline bool IS_INTRESOURCE(const char* p) { return (std::uintptr_t(p) >> 16) == 0; }
#endif  // _WIN32
