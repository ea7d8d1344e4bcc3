// exercises_path add|remove HKLM|HKCU FOLDER: the Windows installer's helper,
// which it runs from its temporary plugins folder. It puts FOLDER on the
// PATH of the system (HKLM) or of the user (HKCU), or takes it off again.
// The value is read whole, however long, changed by path_edit.h and written
// back with its own type; a value that cannot be read whole, or that is not
// a string, is left as it was. It prints what it did, for the installer's
// log. Exit status: 0 when PATH holds FOLDER (add) or no longer holds it
// (remove), 2 when PATH was left as it was, 1 for wrong arguments.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "path_edit.h"

namespace {

int left_as_it_was(const char* why, LONG error = ERROR_SUCCESS) {
    if (error != ERROR_SUCCESS) std::printf("PATH was left as it was: %s (error %ld)\n", why, (long)error);
    else std::printf("PATH was left as it was: %s\n", why);
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4 || (std::wcscmp(argv[1], L"add") != 0 && std::wcscmp(argv[1], L"remove") != 0) ||
        (std::wcscmp(argv[2], L"HKLM") != 0 && std::wcscmp(argv[2], L"HKCU") != 0) || !*argv[3]) {
        std::printf("usage: exercises_path add|remove HKLM|HKCU FOLDER\n");
        return 1;
    }
    const bool add = std::wcscmp(argv[1], L"add") == 0, system = std::wcscmp(argv[2], L"HKLM") == 0;
    const std::wstring folder = argv[3];
    HKEY key;
    LONG r = RegCreateKeyExW(system ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                             system ? L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment" : L"Environment",
                             0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr);
    if (r != ERROR_SUCCESS) return left_as_it_was("its key cannot be opened", r);

    // The value whole: its size first, then the bytes, asked again while it
    // grows in between. A value with no PATH yet is an empty one, which an
    // install makes REG_EXPAND_SZ, the type Windows gives PATH.
    DWORD type = REG_EXPAND_SZ, size = 0;
    std::vector<BYTE> bytes;
    r = RegQueryValueExW(key, L"Path", nullptr, &type, nullptr, &size);
    for (int tries = 0; r == ERROR_SUCCESS || r == ERROR_MORE_DATA; tries++) {
        if (tries == 10) return left_as_it_was("it kept changing while it was read");
        bytes.resize(size);
        r = RegQueryValueExW(key, L"Path", nullptr, &type, bytes.data(), &size);
        if (r == ERROR_SUCCESS) break;
    }
    const bool absent = r == ERROR_FILE_NOT_FOUND;
    if (absent) {
        type = REG_EXPAND_SZ;
        size = 0;
    } else if (r != ERROR_SUCCESS) {
        return left_as_it_was("it cannot be read", r);
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) return left_as_it_was("it is not a string");
    if (size % sizeof(wchar_t) != 0) return left_as_it_was("its size is not a whole number of characters");

    // The registry does not promise a closing 0 character: where the value
    // had one, it gets one back, and where it had none, it gets none.
    std::wstring path(size / sizeof(wchar_t), L'\0');
    std::memcpy(&path[0], bytes.data(), size);
    const bool closed = absent || (!path.empty() && path.back() == L'\0');
    if (!path.empty() && path.back() == L'\0') path.pop_back();
    if (path.find(L'\0') != std::wstring::npos) return left_as_it_was("it holds a 0 character");

    const std::wstring changed = add ? path_edit::added(path, folder) : path_edit::removed(path, folder);
    if (changed == path) {
        std::printf(add ? "PATH holds the folder already\n" : "PATH does not hold the folder\n");
        return 0;
    }
    if (changed.empty()) {
        // a PATH of the folder alone was made by the install: none was there before
        r = RegDeleteValueW(key, L"Path");
        if (r != ERROR_SUCCESS) return left_as_it_was("it cannot be removed", r);
        std::printf("PATH held the folder alone, and was removed\n");
        return 0;
    }
    std::wstring out = changed;
    if (closed) out += L'\0';
    r = RegSetValueExW(key, L"Path", 0, type, reinterpret_cast<const BYTE*>(out.data()),
                       (DWORD)(out.size() * sizeof(wchar_t)));
    if (r != ERROR_SUCCESS) return left_as_it_was("it cannot be written", r);
    std::printf(add ? "the folder was added at the end of PATH\n" : "the folder was taken off PATH\n");
    return 0;
}
