// A stand-in ddraw.dll for the Wine tests: it passes everything to the
// system's DirectDraw except the creation of a primary surface, which fails,
// so the program meets a display failure on the real SDK path. Loaded from the
// program's folder with WINEDLLOVERRIDES="ddraw=n,b".
#define CINTERFACE
#include <windows.h>
#include <ddraw.h>

namespace {

HMODULE System;
IDirectDrawVtbl Patched;
decltype(IDirectDrawVtbl::CreateSurface) SystemCreateSurface;

// The system's export of that name, as a pointer of type F; null if missing.
template <class F>
F SystemFunction(const char* name) {
    if (!System) {
        char path[MAX_PATH];
        UINT n = GetSystemDirectoryA(path, MAX_PATH - 12);
        if (n == 0 || n >= MAX_PATH - 12) return nullptr;
        lstrcatA(path, "\\ddraw.dll");
        System = LoadLibraryA(path);
    }
    return System ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(System, name)))
                  : nullptr;
}

HRESULT WINAPI CreateSurface(IDirectDraw* dd, DDSURFACEDESC* desc, IDirectDrawSurface** out,
                             IUnknown* outer) {
    if (desc && (desc->dwFlags & DDSD_CAPS) && (desc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE)) {
        if (out) *out = nullptr;
        return DDERR_OUTOFMEMORY;
    }
    return SystemCreateSurface(dd, desc, out, outer);
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI DirectDrawCreate(GUID* guid, IDirectDraw** out,
                                                                  IUnknown* outer) {
    auto create = SystemFunction<decltype(&DirectDrawCreate)>("DirectDrawCreate");
    if (!create) return DDERR_GENERIC;
    HRESULT hr = create(guid, out, outer);
    if (SUCCEEDED(hr)) {
        // The object's methods stay the system's, but for CreateSurface.
        Patched = *(*out)->lpVtbl;
        SystemCreateSurface = Patched.CreateSurface;
        Patched.CreateSurface = CreateSurface;
        (*out)->lpVtbl = &Patched;
    }
    return hr;
}

extern "C" __declspec(dllexport) HRESULT WINAPI DirectDrawEnumerateA(LPDDENUMCALLBACKA callback,
                                                                      void* context) {
    auto enumerate = SystemFunction<decltype(&DirectDrawEnumerateA)>("DirectDrawEnumerateA");
    return enumerate ? enumerate(callback, context) : DDERR_GENERIC;
}
