// The store of resources compiled into the program.
#include "platform/resources.h"

#include <strings.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace pf {
namespace {

// Keeps a list of resources, each found by a type and a name that may be a number or a text.
// AddResource fills the list, FindResource turns a type and name into a handle, and LoadResource
// and SizeofResource turn that handle back into the entry's data and size through EntryOf.
struct Name {
    bool isId;
    WORD id;
    std::string text;
};

struct Entry {
    Name type, name;
    const void* data;
    std::size_t size;
};

std::vector<Entry> store;

// IS_INTRESOURCE has to be asked first, since p may be a small number instead of an address.
// "#12x" and "#70000" stay texts.
Name MakeName(const char* p) {
    if (IS_INTRESOURCE(p)) return Name{true, WORD(std::uintptr_t(p)), {}};
    // "#123" names an integer resource, as on Windows.
    if (p[0] == '#' && p[1]) {
        char* end = nullptr;
        unsigned long v = std::strtoul(p + 1, &end, 10);
        if (*end == '\0' && v < 65536) return Name{true, WORD(v), {}};
    }
    return Name{false, 0, p};
}

bool Same(const Name& a, const Name& b) {
    if (a.isId != b.isId) return false;
    return a.isId ? a.id == b.id : strcasecmp(a.text.c_str(), b.text.c_str()) == 0;
}

}  // namespace

// Keeps the pointer, not a copy, so data must outlive its entry. Adding the same type and name
// again replaces the data in place, and handles already given out then lead to the new data.
void AddResource(const char* type, const char* name, const void* data, std::size_t size) {
    if (!type || !name) return;
    Name t = MakeName(type), n = MakeName(name);
    for (Entry& e : store)
        if (Same(e.type, t) && Same(e.name, n)) {
            e.data = data;
            e.size = size;
            return;
        }
    store.push_back(Entry{t, n, data, size});
}

void ClearResources() { store.clear(); }

// The handle is the entry's position plus one, so the first entry gives 1 and null can mean not
// found.
HRSRC FindResource(HMODULE module, const char* name, const char* type) {
    if (!name || !type) return nullptr;
    Name t = MakeName(type), n = MakeName(name);
    for (std::size_t i = 0; i < store.size(); ++i)
        if (Same(store[i].type, t) && Same(store[i].name, n))
            return reinterpret_cast<HRSRC>(std::uintptr_t(i + 1));
    return nullptr;
}

namespace {
const Entry* EntryOf(HRSRC res) {
    std::size_t i = std::size_t(reinterpret_cast<std::uintptr_t>(res));
    return i >= 1 && i <= store.size() ? &store[i - 1] : nullptr;
}
}  // namespace

HGLOBAL LoadResource(HMODULE module, HRSRC res) {
    const Entry* e = EntryOf(res);
    return e ? reinterpret_cast<HGLOBAL>(const_cast<void*>(e->data)) : nullptr;
}

// LoadResource already gave the data's address.
const void* LockResource(HGLOBAL res) { return res; }

DWORD SizeofResource(HMODULE module, HRSRC res) {
    const Entry* e = EntryOf(res);
    return e ? DWORD(e->size) : 0;
}

HINSTANCE GetModuleHandle(const char* name) {
    return name ? nullptr : reinterpret_cast<HINSTANCE>(std::uintptr_t(0x400000));
}

}  // namespace pf

namespace pf {

HICON LoadIcon(HINSTANCE instance, const char* name) {
    if (!name) return nullptr;
    if (IS_INTRESOURCE(name) && !instance)
        return reinterpret_cast<HICON>(std::uintptr_t(name));  // a stock icon
    return reinterpret_cast<HICON>(FindResource(instance, name, RT_ICON));
}

}  // namespace pf
