// The store of named resources compiled into the executable.
#pragma once
#ifdef _WIN32
#include "platform/sdk.h"
#else
#include "platform/types.h"

// Resource types (integer ids, as on Windows).
const char* const RT_BITMAP = MAKEINTRESOURCE(2);
const char* const RT_ICON = MAKEINTRESOURCE(3);
const char* const RT_DIALOG = MAKEINTRESOURCE(5);
const char* const RT_RCDATA = MAKEINTRESOURCE(10);

namespace pf {

HRSRC FindResource(HMODULE module, const char* name, const char* type);
HGLOBAL LoadResource(HMODULE module, HRSRC res);
const void* LockResource(HGLOBAL res);
DWORD SizeofResource(HMODULE module, HRSRC res);

// The instance handle of the program (what WinMain receives).
HINSTANCE GetModuleHandle(const char* name);

// Adds a resource; name and type may be integer resource names. The data is
// not copied and must live as long as the program. Names compare without case.
void AddResource(const char* type, const char* name, const void* data, std::size_t size);

}  // namespace pf

using pf::FindResource;
using pf::LoadResource;
using pf::LockResource;
using pf::SizeofResource;
using pf::GetModuleHandle;
#endif  // _WIN32
