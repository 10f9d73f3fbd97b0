/// @file
/// The store of named resources compiled into the executable.
#pragma once
#ifdef _WIN32
#include "platform/sdk.h"
#else
#include "platform/types.h"

/// @name Resource types
///@{

/// Integer resource types, as on Windows: bitmaps, icons, dialog templates, raw data.
const char* const RT_BITMAP = MAKEINTRESOURCE(2);
const char* const RT_ICON = MAKEINTRESOURCE(3);
const char* const RT_DIALOG = MAKEINTRESOURCE(5);
const char* const RT_RCDATA = MAKEINTRESOURCE(10);
///@}

namespace pf {

/// The program's resource of that name and type (integer names too; names compare without case), or
/// null.
HRSRC FindResource(HMODULE module, const char* name, const char* type);
/// The resource's data handle, or null.
HGLOBAL LoadResource(HMODULE module, HRSRC res);
/// The resource's bytes.
const void* LockResource(HGLOBAL res);
/// The resource's size in bytes; 0 for no resource.
DWORD SizeofResource(HMODULE module, HRSRC res);

/// The instance handle of the program (what WinMain receives).
HINSTANCE GetModuleHandle(const char* name);

/// Adds a resource; name and type may be integer resource names. The data is
/// not copied and must live as long as the program. Names compare without case.
void AddResource(const char* type, const char* name, const void* data, std::size_t size);

}  // namespace pf

using pf::FindResource;
using pf::LoadResource;
using pf::LockResource;
using pf::SizeofResource;
using pf::GetModuleHandle;
#endif  // _WIN32
