// exercises_path add HKLM|HKCU FOLDER
// exercises_path remove HKLM|HKCU FOLDER made|kept
//
// The Windows installer's helper, which it runs from its temporary plugins
// folder, and the one thing of the installer that changes PATH: it puts
// FOLDER on the PATH of the system (HKLM) or of the user (HKCU), or takes
// it off again. The value is read whole, however long, changed by
// path_edit.h and written back with its own type; a value that cannot be
// read whole, or that is not a string, is left as it was, and so is one
// that FOLDER cannot be one entry of, or that would grow too long. Where
// there is no value, add makes one, of type REG_EXPAND_SZ as Windows' own;
// where remove leaves nothing, the value is deleted if the install made it
// ("made"), and otherwise kept empty ("kept"). It prints what it did, for
// the installer's log, and says it with its exit status, which the
// installer keeps in its record of the install:
//   0  PATH changed: FOLDER added at its end, or taken out of it
//   3  add: PATH made, holding FOLDER alone
//   4  nothing to change: PATH holds FOLDER already (add), or does not (remove)
//   2  PATH left as it was, for the reason printed
//   1  wrong arguments
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "path_edit.h"

namespace {

enum Status { changed = 0, usage = 1, left = 2, made = 3, unchanged = 4 };

Status left_as_it_was(const std::string& why, LONG error = ERROR_SUCCESS) {
    if (error != ERROR_SUCCESS) std::printf("PATH was left as it was: %s (error %ld)\n", why.c_str(), (long)error);
    else std::printf("PATH was left as it was: %s\n", why.c_str());
    return left;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const bool add = argc == 4 && std::wcscmp(argv[1], L"add") == 0;
    const bool remove = argc == 5 && std::wcscmp(argv[1], L"remove") == 0 &&
                        (std::wcscmp(argv[4], L"made") == 0 || std::wcscmp(argv[4], L"kept") == 0);
    if ((!add && !remove) || (std::wcscmp(argv[2], L"HKLM") != 0 && std::wcscmp(argv[2], L"HKCU") != 0) ||
        !*argv[3]) {
        std::printf("usage: exercises_path add HKLM|HKCU FOLDER | remove HKLM|HKCU FOLDER made|kept\n");
        return usage;
    }
    const bool system = std::wcscmp(argv[2], L"HKLM") == 0;
    const bool made_by_install = remove && std::wcscmp(argv[4], L"made") == 0;
    const std::wstring folder = path_edit::entry(std::wstring(argv[3]));
    HKEY key;
    LONG r = RegCreateKeyExW(system ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                             system ? L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment" : L"Environment",
                             0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr);
    if (r != ERROR_SUCCESS) return left_as_it_was("its key cannot be opened", r);

    // The value whole: its size first, then the bytes, asked again while it
    // grows in between.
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

    if (add) {
        switch (path_edit::add(path, folder, type == REG_EXPAND_SZ)) {
        case path_edit::Added::appended:
            break;
        case path_edit::Added::there_already:
            std::printf("PATH holds the folder already\n");
            return unchanged;
        case path_edit::Added::semicolon:
            return left_as_it_was("the folder holds a ;, which would make it two entries");
        case path_edit::Added::percent:
            return left_as_it_was("the folder holds a %, which Windows would take for a variable's name in this PATH");
        case path_edit::Added::too_long:
            return left_as_it_was("it would be longer than " + std::to_string(path_edit::longest) + " characters");
        }
    } else if (!path_edit::remove(path, folder)) {
        std::printf("PATH does not hold the folder\n");
        return unchanged;
    }

    if (remove && path.empty() && made_by_install) {
        r = RegDeleteValueW(key, L"Path");
        if (r != ERROR_SUCCESS) return left_as_it_was("it cannot be removed", r);
        std::printf("PATH held the folder alone, and was removed\n");
        return changed;
    }
    if (closed) path += L'\0';
    r = RegSetValueExW(key, L"Path", 0, type, reinterpret_cast<const BYTE*>(path.data()),
                       (DWORD)(path.size() * sizeof(wchar_t)));
    if (r != ERROR_SUCCESS) return left_as_it_was("it cannot be written", r);
    if (absent) {
        std::printf("PATH was made, holding the folder alone\n");
        return made;
    }
    std::printf(add ? "the folder was added at the end of PATH\n" : "the folder was taken off PATH\n");
    return changed;
}
