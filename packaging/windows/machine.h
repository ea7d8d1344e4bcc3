// What the Windows installer's helper and its uninstaller do to Windows:
// PATH read and changed whole (path_edit.h), and plan.h's Machine through
// Windows' calls: the uninstall entries of both views, the files, and the
// Start menu's links. Both programs include it; its rows in the tests try
// it under Wine.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "folder.h"
#include "path_edit.h"
#include "plan.h"
#include "sha256.h"
#include "statuses.h"

namespace machine {

// text in UTF-8, for the log
inline std::string utf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes(n > 0 ? n : 0, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &bytes[0], n, nullptr, nullptr);
    return bytes;
}

inline std::wstring wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0);
    std::wstring chars(n > 0 ? n : 0, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), &chars[0], n);
    return chars;
}


// --- PATH ----------------------------------------------------------------------

// What an edit of PATH did: a helper status, and where it left PATH as it
// was, why.
struct Edited {
    int status;
    std::string reason;
};

inline Edited left_as_it_was(const std::string& why, LONG error = ERROR_SUCCESS) {
    if (error != ERROR_SUCCESS) std::printf("PATH was left as it was: %s (error %ld)\n", why.c_str(), (long)error);
    else std::printf("PATH was left as it was: %s\n", why.c_str());
    return {statuses::helper_path_left, why};
}

// An entry of PATH as Windows reads it, its variables expanded.
inline std::wstring expanded(const std::wstring& entry) {
    const std::wstring found = folder::filled([&](wchar_t* buffer, DWORD n) {
        const DWORD needed = ExpandEnvironmentStringsW(entry.c_str(), buffer, n);
        return needed > 0 ? needed - 1 : 0;
    });
    return found.empty() ? entry : found;
}

// whether a PATH entry names folder, by any of its names
inline bool names_folder(const std::wstring& entry, const std::wstring& folder) {
    return entry == folder || (!entry.empty() && folder::same(expanded(entry), folder));
}

// The PATH of HKLM (system) or HKCU, read whole: its size first, then the
// bytes, asked again while it grows in between. The registry does not
// promise a closing 0 character: closed says whether the value had one.
struct Path {
    HKEY key = nullptr;
    DWORD type = REG_EXPAND_SZ;
    bool absent = false, closed = true;
    std::wstring text;
    ~Path() {
        if (key) RegCloseKey(key);
    }
};

inline std::optional<Edited> read_path(bool system, REGSAM access, Path& p) {
    LONG r = RegCreateKeyExW(system ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                             system ? L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment" : L"Environment",
                             0, nullptr, 0, access, nullptr, &p.key, nullptr);
    if (r != ERROR_SUCCESS) {
        p.key = nullptr;
        return left_as_it_was("its key cannot be opened", r);
    }
    DWORD size = 0;
    std::vector<BYTE> bytes;
    r = RegQueryValueExW(p.key, L"Path", nullptr, &p.type, nullptr, &size);
    for (int tries = 0; r == ERROR_SUCCESS || r == ERROR_MORE_DATA; tries++) {
        if (tries == 10) return left_as_it_was("it kept changing while it was read");
        bytes.resize(size);
        r = RegQueryValueExW(p.key, L"Path", nullptr, &p.type, bytes.data(), &size);
        if (r == ERROR_SUCCESS) break;
    }
    p.absent = r == ERROR_FILE_NOT_FOUND;
    if (p.absent) {
        p.type = REG_EXPAND_SZ;
        size = 0;
    } else if (r != ERROR_SUCCESS) {
        return left_as_it_was("it cannot be read", r);
    }
    if (p.type != REG_SZ && p.type != REG_EXPAND_SZ) return left_as_it_was("it is not a string");
    if (size % sizeof(wchar_t) != 0) return left_as_it_was("its size is not a whole number of characters");
    p.text.assign(size / sizeof(wchar_t), L'\0');
    if (size > 0) std::memcpy(&p.text[0], bytes.data(), size);
    p.closed = p.absent || (!p.text.empty() && p.text.back() == L'\0');
    if (!p.text.empty() && p.text.back() == L'\0') p.text.pop_back();
    if (p.text.find(L'\0') != std::wstring::npos) return left_as_it_was("it holds a 0 character");
    return std::nullopt;
}

inline Edited edit_path(bool add, bool system, bool made_by_install, const std::wstring& folder) {
    Path p;
    if (const std::optional<Edited> failed = read_path(system, KEY_QUERY_VALUE | KEY_SET_VALUE, p)) return *failed;
    std::wstring& path = p.text;
    if (add) {
        switch (path_edit::add(path, folder, p.type == REG_EXPAND_SZ)) {
        case path_edit::Added::appended:
            break;
        case path_edit::Added::there_already:
            std::printf("PATH holds the folder already\n");
            return {statuses::helper_no, {}};
        case path_edit::Added::semicolon:
            return left_as_it_was("the folder holds a ;, which would make it two entries");
        case path_edit::Added::percent:
            return left_as_it_was("the folder holds a %, which Windows would take for a variable's name in this PATH");
        case path_edit::Added::too_long:
            return left_as_it_was("it would be longer than " + std::to_string(path_edit::longest) + " characters");
        }
    } else if (!path_edit::remove_if(path, [&](const std::wstring& entry) { return names_folder(entry, folder); })) {
        std::printf("PATH does not hold the folder\n");
        return {statuses::helper_no, {}};
    }

    LONG r;
    if (!add && path.empty() && made_by_install) {
        r = RegDeleteValueW(p.key, L"Path");
        if (r != ERROR_SUCCESS) return left_as_it_was("it cannot be removed", r);
        std::printf("PATH held the folder alone, and was removed\n");
        return {statuses::helper_done, {}};
    }
    if (p.closed) path += L'\0';
    r = RegSetValueExW(p.key, L"Path", 0, p.type, reinterpret_cast<const BYTE*>(path.data()),
                       (DWORD)(path.size() * sizeof(wchar_t)));
    if (r != ERROR_SUCCESS) return left_as_it_was("it cannot be written", r);
    if (p.absent) {
        std::printf("PATH was made, holding the folder alone\n");
        return {statuses::helper_path_made, {}};
    }
    std::printf(add ? "the folder was added at the end of PATH\n" : "the folder was taken off PATH\n");
    return {statuses::helper_done, {}};
}

// --- the machine, through Windows' calls -----------------------------------------

const std::wstring entry_key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" PRODUCT_NAME;
const std::wstring stock_key = L"Software\\" PRODUCT_VENDOR L"\\" PRODUCT_NAME;

inline HKEY root_key(plan::Root root) { return root == plan::all_users ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }
inline REGSAM view_flag(int view) { return view == 1 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY; }

inline bool read_dword(HKEY key, const wchar_t* name, DWORD& value) {
    DWORD type = 0, size = sizeof(value);
    return RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
           type == REG_DWORD;
}

// a REG_MULTI_SZ's strings; false where it is not there
inline bool read_lines(HKEY key, const wchar_t* name, std::vector<std::wstring>& lines) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_MULTI_SZ)
        return false;
    std::vector<wchar_t> chars(size / sizeof(wchar_t) + 2, L'\0');
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(chars.data()), &size) != ERROR_SUCCESS)
        return false;
    for (const wchar_t* at = chars.data(); *at; at += std::wcslen(at) + 1) lines.push_back(at);
    return true;
}

inline bool set_string(HKEY key, const wchar_t* name, const std::wstring& text) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          (DWORD)((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}
inline bool set_dword(HKEY key, const wchar_t* name, DWORD value) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
           ERROR_SUCCESS;
}

class Windows : public plan::Machine {
public:
    explicit Windows(DWORD size_kib, const std::wstring& programs) : size(size_kib), programs_menu(programs) {}

    std::optional<plan::Record> record(const plan::Where& w) override {
        // A 32-bit Windows has one view, which both flags name, and the
        // user's Software key is one in both views: each is found once, in
        // the view of this program's width.
        BOOL wow64 = FALSE;
        const int own = sizeof(void*) == 8 ? 1 : 0;
        if (w.view != own && (w.root == plan::the_user || (own == 0 && !(IsWow64Process(GetCurrentProcess(), &wow64) && wow64))))
            return std::nullopt;
        plan::Record r;
        HKEY key;
        if (w.stock) {
            if (!folder::read_string(root_key(w.root), stock_key, nullptr, view_flag(w.view), r.folder) || r.folder.empty())
                return std::nullopt;
            r.legacy = r.stock = r.added_to_path = true;
            std::wstring menu;
            folder::read_string(root_key(w.root), entry_key, L"StartMenu", view_flag(w.view), menu);
            r.menu = plan::inside(programs_menu, menu.empty() ? std::wstring(PRODUCT_NAME) : menu);
            return r;
        }
        if (!folder::read_string(root_key(w.root), entry_key, L"InstallLocation", view_flag(w.view), r.folder) ||
            r.folder.empty())
            return std::nullopt;
        if (RegOpenKeyExW(root_key(w.root), entry_key.c_str(), 0, KEY_QUERY_VALUE | view_flag(w.view), &key) !=
            ERROR_SUCCESS)
            return std::nullopt;
        DWORD value = 0;
        r.added_to_path = read_dword(key, L"AddedToPath", value) && value == 1;
        r.created_path = read_dword(key, L"CreatedPath", value) && value == 1;
        r.folder_made = !read_dword(key, L"FolderMade", value) || value == 1;
        r.complete = !read_dword(key, L"Incomplete", value) || value == 0;
        std::wstring named;
        r.uninstaller_named = folder::read_string(root_key(w.root), entry_key, L"UninstallString", view_flag(w.view), named);
        std::vector<std::wstring> lines;
        r.legacy = !read_lines(key, L"Files", lines);
        for (const std::wstring& line : lines) {
            const std::wstring::size_type blank = line.find(L' ');
            if (blank != std::wstring::npos) r.files[line.substr(blank + 1)].insert(utf8(line.substr(0, blank)));
        }
        RegCloseKey(key);
        return r;
    }

    bool write_record(const plan::Where& w, const plan::Record& r) override {
        change(L"write_record");
        HKEY key;
        if (RegCreateKeyExW(root_key(w.root), entry_key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | view_flag(w.view),
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            return false;
        bool ok = true;
        if (w.stock) {
            // the installer of 1.0.0's entry: marked, and its uninstaller no longer named once it goes
            ok = r.complete ? RegDeleteValueW(key, L"Incomplete") != ERROR_ACCESS_DENIED : set_dword(key, L"Incomplete", 1);
            if (!r.uninstaller_named) RegDeleteValueW(key, L"UninstallString");
            ok = ok && flushed(key);
            RegCloseKey(key);
            return ok;
        }
        const std::wstring uninstaller = plan::inside(r.folder, plan::uninstaller);
        std::wstring files;
        for (const auto& [name, hashes] : r.files)
            for (const std::string& hash : hashes) files += wide(hash) + L" " + name + L'\0';
        files += L'\0';
        ok = set_string(key, L"DisplayName", PRODUCT_NAME L" " PRODUCT_VERSION) &&
             set_string(key, L"DisplayVersion", PRODUCT_VERSION) && set_string(key, L"Publisher", PRODUCT_VENDOR) &&
             set_string(key, L"InstallLocation", r.folder) &&
             set_string(key, L"DisplayIcon", uninstaller) && set_dword(key, L"EstimatedSize", size) &&
             set_dword(key, L"NoModify", 1) && set_dword(key, L"NoRepair", 1) &&
             set_dword(key, L"AddedToPath", r.added_to_path) && set_dword(key, L"CreatedPath", r.created_path) &&
             set_dword(key, L"FolderMade", r.folder_made) &&
             RegSetValueExW(key, L"Files", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(files.data()),
                            (DWORD)(files.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
        // for one user, the uninstaller is told so, as it may be told to install
        if (ok && r.uninstaller_named)
            ok = set_string(key, L"UninstallString",
                            L"\"" + uninstaller + L"\"" + (w.root == plan::the_user ? L" /CurrentUser" : L""));
        else if (ok)
            RegDeleteValueW(key, L"UninstallString");
        if (ok && r.complete) RegDeleteValueW(key, L"Incomplete");
        else if (ok) ok = set_dword(key, L"Incomplete", 1);
        ok = ok && flushed(key);
        RegCloseKey(key);
        return ok;
    }
    // The record on the disk before the change it guards is made, which a
    // power cut would otherwise find only in memory.
    static bool flushed(HKEY key) { return RegFlushKey(key) == ERROR_SUCCESS; }

    bool delete_record(const plan::Where& w) override {
        change(L"delete_record");
        const LONG r = RegDeleteKeyExW(root_key(w.root), entry_key.c_str(), view_flag(w.view), 0);
        if (r != ERROR_SUCCESS && r != ERROR_FILE_NOT_FOUND) return false;
        if (!w.stock) return true;
        const LONG s = RegDeleteKeyExW(root_key(w.root), stock_key.c_str(), view_flag(w.view), 0);
        // the vendor's key, where it holds nothing else
        RegDeleteKeyExW(root_key(w.root), L"Software\\" PRODUCT_VENDOR, view_flag(w.view), 0);
        return s == ERROR_SUCCESS || s == ERROR_FILE_NOT_FOUND;
    }

    bool path_holds(plan::Root root, const std::wstring& folder) override {
        Path p;
        if (read_path(root == plan::all_users, KEY_QUERY_VALUE, p) || p.absent) return false;
        return path_edit::remove_if(p.text, [&](const std::wstring& entry) { return names_folder(entry, folder); });
    }
    bool path_absent(plan::Root root) override {
        Path p;
        return !read_path(root == plan::all_users, KEY_QUERY_VALUE, p) && p.absent;
    }
    plan::PathDone path_done(const Edited& e) {
        if (e.status == statuses::helper_path_left) return {plan::PathDone::left, wide(e.reason)};
        if (e.status == statuses::helper_path_made) return {plan::PathDone::made, {}};
        if (e.status == statuses::helper_no) return {plan::PathDone::not_there, {}};
        return {plan::PathDone::changed, {}};
    }
    plan::PathDone add_to_path(plan::Root root, const std::wstring& folder) override {
        change(L"add_to_path");
        return path_done(edit_path(true, root == plan::all_users, false, path_edit::entry(folder)));
    }
    plan::PathDone remove_from_path(plan::Root root, const std::wstring& folder, bool made) override {
        change(L"remove_from_path");
        return path_done(edit_path(false, root == plan::all_users, made, path_edit::entry(folder)));
    }
    bool same(const std::wstring& a, const std::wstring& b) override { return folder::same(a, b); }

    std::optional<std::string> hash(const std::wstring& path) override {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return plan::a_folder;
        return file_hash(path);
    }
    // the file's SHA-256; where it cannot be read, a text that no file's is
    static std::string file_hash(const std::wstring& path) {
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (file == INVALID_HANDLE_VALUE) return "unreadable";
        sha256::Hash h;
        std::vector<char> block(1 << 16);
        DWORD got = 0;
        bool ok = true;
        while ((ok = ReadFile(file, block.data(), (DWORD)block.size(), &got, nullptr)) && got > 0) h.add(block.data(), got);
        CloseHandle(file);
        return ok ? h.hex() : "unreadable";
    }
    bool is_folder(const std::wstring& path) override {
        const DWORD attributes = GetFileAttributesW(folder::is_drive(path) ? (path + L"\\").c_str() : path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    bool make_folder(const std::wstring& path) override {
        change(L"make_folder");
        return made(path);
    }
    bool made(const std::wstring& path) {
        return CreateDirectoryW(path.c_str(), nullptr) || (GetLastError() == ERROR_ALREADY_EXISTS && is_folder(path));
    }
    // A file that a running program holds: moved into the temporary folder,
    // which Windows lets a running program's file be, and deleted there at
    // the next restart (where this run may ask for it: an administrator's).
    bool aside(const std::wstring& path) {
        wchar_t temp[MAX_PATH + 1], name[MAX_PATH + 1];
        if (!GetTempPathW(MAX_PATH + 1, temp) || !GetTempFileNameW(temp, L"exr", 0, name)) return false;
        if (!MoveFileExW(path.c_str(), name, MOVEFILE_REPLACE_EXISTING)) {
            DeleteFileW(name);
            return false;
        }
        MoveFileExW(name, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        std::printf("in use, to be deleted at the next restart: %s\n", utf8(path).c_str());
        return true;
    }
    // The file written beside its name, all of it on the disk, then put in
    // place by a rename that replaces the file there, so that the name holds
    // its earlier bytes or the whole new ones at every instant. A running
    // program's file, which the rename cannot replace, is moved aside first.
    plan::Done copy(const std::wstring& from, const std::wstring& beside, const std::wstring& to) override {
        change(L"copy");
        if (!written(from, beside, to)) {
            std::printf("cannot be written: %s (error %lu)\n", utf8(beside).c_str(), GetLastError());
            DeleteFileW(beside.c_str());
            return plan::Done::failed;
        }
        const DWORD replacing = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
        if (MoveFileExW(beside.c_str(), to.c_str(), replacing)) return plan::Done::ok;
        if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES && aside(to) &&
            MoveFileExW(beside.c_str(), to.c_str(), replacing))
            return plan::Done::in_use;
        const DWORD error = GetLastError();
        DeleteFileW(beside.c_str());
        std::printf("cannot be written: %s (error %lu)\n", utf8(to).c_str(), error);
        return plan::Done::failed;
    }
    // from's bytes, all of them, in the new file beside, flushed to the disk
    bool written(const std::wstring& from, const std::wstring& beside, const std::wstring& to) {
        const HANDLE in = CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (in == INVALID_HANDLE_VALUE) return false;
        const HANDLE out = CreateFileW(beside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE) {
            CloseHandle(in);
            return false;
        }
        LARGE_INTEGER size{};
        bool ok = GetFileSizeEx(in, &size);
        const bool halfway = stops_half_way(to);
        const LONGLONG until = halfway ? size.QuadPart / 2 : size.QuadPart;
        LONGLONG done = 0;
        std::vector<char> block(1 << 16);
        while (ok && done < until) {
            DWORD got = 0, put = 0;
            const DWORD want = until - done < (LONGLONG)block.size() ? (DWORD)(until - done) : (DWORD)block.size();
            ok = ReadFile(in, block.data(), want, &got, nullptr) && got > 0 &&
                 WriteFile(out, block.data(), got, &put, nullptr) && put == got;
            done += got;
        }
        if (halfway) {
            FlushFileBuffers(out);
            halt();
        }
        // (a source that grew meanwhile is read no further than its size)
        ok = ok && FlushFileBuffers(out);
        const DWORD error = GetLastError();
        CloseHandle(in);
        ok = CloseHandle(out) && ok;
        SetLastError(error);
        return ok;
    }
    plan::Done remove(const std::wstring& path) override {
        change(L"remove");
        if (DeleteFileW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) return plan::Done::ok;
        if (aside(path)) return plan::Done::in_use;
        std::printf("cannot be removed: %s (error %lu)\n", utf8(path).c_str(), GetLastError());
        return plan::Done::failed;
    }
    // (a folder that holds a file of the user's, or that is a program's
    // current folder, stays)
    bool remove_folder(const std::wstring& path) override {
        change(L"remove_folder");
        RemoveDirectoryW(path.c_str());
        return true;
    }
    bool make_links(const std::wstring& menu, const std::wstring& folder,
                    const std::map<std::wstring, std::wstring>& links) override {
        change(L"make_links");
        if (!made(menu)) return false;
        bool ok = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        for (const auto& [name, target] : links) {
            IShellLinkW* link = nullptr;
            IPersistFile* file = nullptr;
            ok = ok && SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                                  reinterpret_cast<void**>(&link)));
            ok = ok && SUCCEEDED(link->SetPath(plan::inside(folder, target).c_str())) &&
                 SUCCEEDED(link->SetWorkingDirectory(folder.c_str())) &&
                 SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
                 SUCCEEDED(file->Save(plan::inside(menu, name).c_str(), TRUE));
            if (file) file->Release();
            if (link) link->Release();
        }
        CoUninitialize();
        return ok;
    }
    bool remove_links(const std::wstring& menu, const std::vector<std::wstring>& names) override {
        change(L"remove_links");
        for (const std::wstring& name : names) DeleteFileW(plan::inside(menu, name).c_str());
        RemoveDirectoryW(menu.c_str());
        return true;
    }

private:
    // The installer's tests stop a run part way, as a power cut would, and
    // then see what the next run makes of it: with EXERCISES_STOP_AFTER=N
    // the run stops before its change N + 1 (counted from 0), and with
    // EXERCISES_STOP_AFTER=KIND right after its first change of that kind
    // (the name of the call above, add_to_path say), before the next one.
    // With EXERCISES_STOP_AFTER=half:NAME, the copy of the file NAME (as
    // below the folder: velmo.html, docs\judges.md) stops half way through
    // writing it beside, before it is put in place, as a copy cut short does.
    // It makes the file EXERCISES_STOP_FILE there and waits, never to make
    // that change, until the test ends it.
    void change(const wchar_t* kind) {
        std::wstring after;
        if (!stopping(after)) return;
        wchar_t* end = nullptr;
        const long n = std::wcstol(after.c_str(), &end, 10);
        const bool counted = end != after.c_str() && *end == L'\0';
        if (counted ? changes++ == n : kind_done) halt();
        if (!counted && after == kind) kind_done = true;
    }
    bool stops_half_way(const std::wstring& to) {
        std::wstring after;
        const std::wstring half = L"half:";
        if (!stopping(after) || after.compare(0, half.size(), half) != 0) return false;
        const std::wstring name = L"\\" + after.substr(half.size());
        return to.size() > name.size() && _wcsicmp(to.c_str() + to.size() - name.size(), name.c_str()) == 0;
    }
    // EXERCISES_STOP_AFTER, where EXERCISES_STOP_FILE is given too
    bool stopping(std::wstring& after) {
        wchar_t value[MAX_PATH + 1];
        if (GetEnvironmentVariableW(L"EXERCISES_STOP_AFTER", value, MAX_PATH + 1) - 1 >= MAX_PATH ||
            GetEnvironmentVariableW(L"EXERCISES_STOP_FILE", stop_file, MAX_PATH + 1) - 1 >= MAX_PATH)
            return false;
        after = value;
        return true;
    }
    [[noreturn]] void halt() {
        CloseHandle(CreateFileW(stop_file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        for (;;) Sleep(INFINITE);
    }
    wchar_t stop_file[MAX_PATH + 1] = {};
    bool kind_done = false;
    long changes = 0;
    DWORD size;
    std::wstring programs_menu;
};

// The goal of an install or uninstall: the files of staging, below it, with
// their hashes and their size in KiB; a link for each manual page.
inline bool staged(const std::wstring& staging, const std::wstring& below, plan::Goal& goal, unsigned long long& bytes) {
    WIN32_FIND_DATAW data;
    const HANDLE search = FindFirstFileW(plan::inside(staging, below + L"*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool read = true;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            read = staged(staging, below + name + L"\\", goal, bytes);
            continue;
        }
        goal.files[below + name] = Windows::file_hash(plan::inside(staging, below + name));
        bytes += (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        const std::wstring page = L".html";
        if (below.empty() && name.size() > page.size() && name.compare(name.size() - page.size(), page.size(), page) == 0)
            goal.links[name.substr(0, name.size() - page.size()) + L" manual page.lnk"] = name;
    } while (read && FindNextFileW(search, &data));
    if (read && GetLastError() != ERROR_NO_MORE_FILES) read = false;
    FindClose(search);
    return read;
}

}  // namespace machine
