// exercises_helper [--answer=FILE] COMMAND ARGUMENTS
//   add HKLM|HKCU FOLDER           FOLDER put at the end of PATH
//   remove HKLM|HKCU FOLDER made|kept
//                                  FOLDER taken off PATH again
//   name FOLDER                    the answer: FOLDER's one name
//   same A B                       whether A and B name one folder
//   recorded HKLM|HKCU             the answer: the install recorded there,
//                                  as its folder, its registry view (32 or
//                                  64) and who made it (ours, or stock for
//                                  the installer of 1.0.0)
//   files STAGING FOLDER           the answer: the first file of STAGING
//                                  that FOLDER holds already
//
// The Windows installer's helper, which it and its uninstaller run from
// their temporary plugins folder, and which is never installed. It is the
// one thing of the installer that changes PATH: it puts FOLDER on the PATH
// of the system (HKLM) or of the user (HKCU), or takes it off again. The
// value is read whole, however long, changed by path_edit.h and written
// back with its own type; a value that cannot be read whole, or that is
// not a string, is left as it was, and so is one that FOLDER cannot be one
// entry of, or that would grow too long. Where there is no value, add
// makes one, of type REG_EXPAND_SZ as Windows' own; where remove leaves
// nothing, the value is deleted if the install made it ("made"), and
// otherwise kept empty ("kept"). The other commands answer the installer's
// questions about folders (folder.h), which NSIS cannot ask well itself.
//
// It prints what it did, for the installer's log, and says it with its
// exit status (statuses.h). An answer, and where PATH was left as it was
// the reason, goes to FILE, one line each, in UTF-16 (as NSIS reads it
// with FileReadUTF16LE), each line ending in CR LF.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "folder.h"
#include "path_edit.h"
#include "statuses.h"

namespace {

std::wstring answer_file;

// the answer's lines, written to answer_file where there is one
bool answer(const std::vector<std::wstring>& lines) {
    if (answer_file.empty()) return true;
    std::wstring text;
    for (const std::wstring& line : lines) text += line + L"\r\n";
    FILE* file = _wfopen(answer_file.c_str(), L"wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), sizeof(wchar_t), text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

// text in UTF-8, for the log
std::string utf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes(n > 0 ? n : 0, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &bytes[0], n, nullptr, nullptr);
    return bytes;
}

// The status, where the answer was written: else helper_failed.
int answered(int status, const std::vector<std::wstring>& lines) {
    if (answer(lines)) return status;
    std::printf("the answer cannot be written to %s\n", utf8(answer_file).c_str());
    return statuses::helper_failed;
}

int left_as_it_was(const std::string& why, LONG error = ERROR_SUCCESS) {
    if (error != ERROR_SUCCESS) std::printf("PATH was left as it was: %s (error %ld)\n", why.c_str(), (long)error);
    else std::printf("PATH was left as it was: %s\n", why.c_str());
    const int n = MultiByteToWideChar(CP_UTF8, 0, why.data(), (int)why.size(), nullptr, 0);
    std::wstring reason(n > 0 ? n : 0, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, why.data(), (int)why.size(), &reason[0], n);
    return answered(statuses::helper_path_left, {reason});
}

bool is_root(const wchar_t* root) { return std::wcscmp(root, L"HKLM") == 0 || std::wcscmp(root, L"HKCU") == 0; }
HKEY root_key(const wchar_t* root) { return std::wcscmp(root, L"HKLM") == 0 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

int edit_path(bool add, bool system, bool made_by_install, const std::wstring& folder) {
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
    if (size > 0) std::memcpy(&path[0], bytes.data(), size);
    const bool closed = absent || (!path.empty() && path.back() == L'\0');
    if (!path.empty() && path.back() == L'\0') path.pop_back();
    if (path.find(L'\0') != std::wstring::npos) return left_as_it_was("it holds a 0 character");

    if (add) {
        switch (path_edit::add(path, folder, type == REG_EXPAND_SZ)) {
        case path_edit::Added::appended:
            break;
        case path_edit::Added::there_already:
            std::printf("PATH holds the folder already\n");
            return statuses::helper_no;
        case path_edit::Added::semicolon:
            return left_as_it_was("the folder holds a ;, which would make it two entries");
        case path_edit::Added::percent:
            return left_as_it_was("the folder holds a %, which Windows would take for a variable's name in this PATH");
        case path_edit::Added::too_long:
            return left_as_it_was("it would be longer than " + std::to_string(path_edit::longest) + " characters");
        }
    } else if (!path_edit::remove(path, folder)) {
        std::printf("PATH does not hold the folder\n");
        return statuses::helper_no;
    }

    if (!add && path.empty() && made_by_install) {
        r = RegDeleteValueW(key, L"Path");
        if (r != ERROR_SUCCESS) return left_as_it_was("it cannot be removed", r);
        std::printf("PATH held the folder alone, and was removed\n");
        return statuses::helper_done;
    }
    if (closed) path += L'\0';
    r = RegSetValueExW(key, L"Path", 0, type, reinterpret_cast<const BYTE*>(path.data()),
                       (DWORD)(path.size() * sizeof(wchar_t)));
    if (r != ERROR_SUCCESS) return left_as_it_was("it cannot be written", r);
    if (absent) {
        std::printf("PATH was made, holding the folder alone\n");
        return statuses::helper_path_made;
    }
    std::printf(add ? "the folder was added at the end of PATH\n" : "the folder was taken off PATH\n");
    return statuses::helper_done;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> args(argv + 1, argv + argc);
    const std::wstring answer_option = L"--answer=";
    if (!args.empty() && args[0].compare(0, answer_option.size(), answer_option) == 0) {
        answer_file = args[0].substr(answer_option.size());
        args.erase(args.begin());
    }
    const std::wstring command = args.empty() ? std::wstring() : args[0];
    const std::size_t n = args.size();

    if ((command == L"add" && n == 3) || (command == L"remove" && n == 4 && (args[3] == L"made" || args[3] == L"kept"))) {
        if (is_root(args[1].c_str()) && !args[2].empty())
            return edit_path(command == L"add", args[1] == L"HKLM", command == L"remove" && args[3] == L"made",
                             path_edit::entry(args[2]));
    } else if (command == L"name" && n == 2 && !args[1].empty()) {
        const std::wstring name = folder::one_name(args[1]);
        std::printf("%s\n", utf8(name).c_str());
        return answered(statuses::helper_done, {name});
    } else if (command == L"same" && n == 3) {
        const bool same = folder::same(args[1], args[2]);
        std::printf(same ? "one folder\n" : "not one folder\n");
        return same ? statuses::helper_done : statuses::helper_no;
    } else if (command == L"recorded" && n == 2 && is_root(args[1].c_str())) {
        folder::Record record;
        if (!folder::recorded(root_key(args[1].c_str()), L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" PRODUCT_NAME,
                              L"Software\\" PRODUCT_VENDOR L"\\" PRODUCT_NAME, record)) {
            std::printf("no install recorded\n");
            return answered(statuses::helper_no, {});
        }
        const std::wstring view = record.view == KEY_WOW64_64KEY ? L"64" : L"32", by = record.stock ? L"stock" : L"ours";
        std::printf("%s %s %s\n", utf8(record.folder).c_str(), utf8(view).c_str(), utf8(by).c_str());
        return answered(statuses::helper_done, {record.folder, view, by});
    } else if (command == L"files" && n == 3 && !args[1].empty() && !args[2].empty()) {
        std::wstring found;
        if (!folder::first_in_the_way(args[1], args[2], std::wstring(), found)) {
            std::printf("%s cannot be read\n", utf8(args[1]).c_str());
            return statuses::helper_failed;
        }
        if (found.empty()) {
            std::printf("no file in the way\n");
            return answered(statuses::helper_done, {});
        }
        std::printf("in the way: %s\n", utf8(found).c_str());
        return answered(statuses::helper_in_the_way, {found});
    }
    std::printf("usage: exercises_helper [--answer=FILE] add HKLM|HKCU FOLDER | remove HKLM|HKCU FOLDER made|kept |"
                " name FOLDER | same A B | recorded HKLM|HKCU | files STAGING FOLDER\n");
    return statuses::helper_usage;
}
