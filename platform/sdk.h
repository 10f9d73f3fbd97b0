/// @file
/// The SDK mode of the platform interface. Built for Windows, every platform
/// header gives the system the real Windows SDK in place of the core's
/// declarations; only the helpers with no SDK counterpart remain ours.
#pragma once
#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX  ///< std::min and std::max stay usable
#endif
#include <windows.h>
#include <mmsystem.h>
#include <ddraw.h>
#include <dsound.h>
#include <winnls32.h>

/// winmm exports it; the SDK declares it only in the driver kit's headers
/// (mingw-w64 not even there).
extern "C" MMRESULT WINAPI joyConfigChanged(DWORD dwFlags);

/// SDK macros spelt like the library's own names are dropped here, so those
/// names mean the same in every file: elSystem::GetCommandLine, not the A/W pair.
#undef GetCommandLine

#endif
