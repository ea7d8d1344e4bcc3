// How the Windows installer names a folder and tells two folders apart,
// and where it finds the install recorded for a context. Windows' own
// calls do the work: the helper (helper.cpp) answers the installer with
// these, and its rows in the tests try them under Wine.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace folder {

// a call that fills a buffer of n characters and returns the length it
// wrote, or the size it needs, or 0; as a string, empty where it failed
template <class Call>
std::wstring filled(Call call) {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (int tries = 0; tries < 4; tries++) {
        const DWORD n = call(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::wstring();
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        buffer.resize(n + 1);
    }
    return std::wstring();
}

inline bool is_drive(const std::wstring& name) { return name.size() == 2 && name[1] == L':'; }

// The folder's one name, as Windows makes it whole: a "\\?\" before the
// drive, ".", "..", a doubled "\" and dots at the end taken away, each part
// long up to the nearest folder that exists (a short name, PROGRA~1, is the
// same folder; a folder not made yet has no long name of its own, and its
// parts stay as written), and no "\" at the end, so that a drive's root is
// C:, as NSIS writes it.
inline std::wstring one_name(const std::wstring& given) {
    std::wstring name = given;
    if (name.compare(0, 4, L"\\\\?\\") == 0 && name.size() > 5 && name[5] == L':') name.erase(0, 4);
    // (C:\ is the root already, and C: alone would be C's current folder)
    if (name.size() > 3) {
        const std::wstring full = filled([&](wchar_t* buffer, DWORD n) {
            return GetFullPathNameW(name.c_str(), n, buffer, nullptr);
        });
        if (!full.empty()) {
            std::wstring existing = full, rest;
            if (existing.back() == L'\\') existing.pop_back();
            while (existing.size() > 2) {
                const std::wstring found = filled([&](wchar_t* buffer, DWORD n) {
                    return GetLongPathNameW(existing.c_str(), buffer, n);
                });
                if (!found.empty()) {
                    existing = found;
                    break;
                }
                const std::wstring::size_type cut = existing.rfind(L'\\');
                if (cut == std::wstring::npos) break;
                rest = existing.substr(cut) + rest;
                existing.erase(cut);
            }
            name = existing + rest;
        }
    }
    if (!name.empty() && name.back() == L'\\') name.pop_back();
    return name;
}

// Where the folder exists, the name Windows gives it through a handle,
// which sees through links and drive letters; else the name as given, a
// drive's root as C:\.
inline std::wstring final_name(std::wstring name) {
    if (is_drive(name)) name += L'\\';
    const HANDLE handle = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return name;
    const std::wstring found = filled([&](wchar_t* buffer, DWORD n) {
        return GetFinalPathNameByHandleW(handle, buffer, n, 0);
    });
    CloseHandle(handle);
    return found.empty() ? name : found;
}

// Whether a and b name one folder: their final names compared as Windows
// compares file names, code by code with case ignored (so "ss" is not
// "ß", as it is to NSIS's ==).
inline bool same(const std::wstring& a, const std::wstring& b) {
    if (a.empty() || b.empty()) return false;
    const std::wstring x = final_name(one_name(a)), y = final_name(one_name(b));
    return CompareStringOrdinal(x.c_str(), -1, y.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// What the registry records of an install for one context (HKLM, all
// users; HKCU, the user), in either of its views: where an install of
// ours recorded its folder in its uninstall entry, or the installer of
// 1.0.0, which CPack's stock script made, in its own key.
struct Record {
    std::wstring folder;
    REGSAM view = 0;     // KEY_WOW64_64KEY or KEY_WOW64_32KEY
    bool stock = false;  // made by the installer of 1.0.0
};

// a string value, read whole; false where it is not there, or no string
inline bool read_string(HKEY root, const std::wstring& key, const wchar_t* value, REGSAM view, std::wstring& text) {
    HKEY opened;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS) return false;
    DWORD type = 0, size = 0;
    LONG r = RegQueryValueExW(opened, value, nullptr, &type, nullptr, &size);
    std::vector<BYTE> bytes;
    for (int tries = 0; r == ERROR_SUCCESS && tries < 10; tries++) {
        bytes.resize(size + sizeof(wchar_t));
        r = RegQueryValueExW(opened, value, nullptr, &type, bytes.data(), &size);
        if (r != ERROR_MORE_DATA) break;
        r = ERROR_SUCCESS;
    }
    RegCloseKey(opened);
    if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    text.assign(reinterpret_cast<const wchar_t*>(bytes.data()), size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return true;
}

// The install recorded for root: an entry of ours first, then one by the
// installer of 1.0.0, each in the view of the helper's own width first.
// False where none is.
inline bool recorded(HKEY root, const std::wstring& entry, const std::wstring& stock_key, Record& record) {
    const REGSAM own = sizeof(void*) == 8 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
    const REGSAM views[] = {own, own == KEY_WOW64_64KEY ? KEY_WOW64_32KEY : KEY_WOW64_64KEY};
    for (const bool stock : {false, true}) {
        for (const REGSAM view : views) {
            std::wstring folder;
            const bool found = stock ? read_string(root, stock_key, nullptr, view, folder)
                                     : read_string(root, entry, L"InstallLocation", view, folder);
            if (found && !folder.empty()) {
                record = Record{folder, view, stock};
                return true;
            }
        }
    }
    return false;
}

}  // namespace folder
