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
//   install HKLM|HKCU VIEW FOLDER STAGING MENU
//                                  the files of STAGING installed in FOLDER,
//                                  recorded in VIEW (32 or 64), with links
//                                  in the Start-menu folder MENU
//   uninstall HKLM|HKCU|none VIEW FOLDER STAGING MENU
//                                  the install recorded there in FOLDER
//                                  taken away (none: FOLDER's files that
//                                  are STAGING's, byte for byte, alone)
//
// The Windows installer's helper, which it runs from its temporary plugins
// folder, and which is never installed. It and the uninstaller
// (uninstaller.cpp) are what changes PATH: it puts FOLDER on the PATH
// of the system (HKLM) or of the user (HKCU), or takes it off again. The
// value is read whole, however long, changed by path_edit.h and written
// back with its own type; a value that cannot be read whole, or that is
// not a string, is left as it was, and so is one that FOLDER cannot be one
// entry of, or that would grow too long. Where there is no value, add
// makes one, of type REG_EXPAND_SZ as Windows' own; where remove leaves
// nothing, the value is deleted if the install made it ("made"), and
// otherwise kept empty ("kept"); remove takes off the entry that names
// FOLDER by any of its names. install and uninstall carry out what plan.h
// decides, through Windows' calls: the record, PATH, the files and the
// Start menu's links. The other commands answer the installer's questions
// about folders (folder.h), which NSIS cannot ask well itself.
//
// It prints what it did, for the installer's log, and says it with its
// exit status (statuses.h). An answer, and where PATH was left as it was
// the reason, goes to FILE, one line each, in UTF-16 (as NSIS reads it
// with FileReadUTF16LE), each line ending in CR LF.
#include "machine.h"

namespace {

using namespace machine;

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

// The status, where the answer was written: else helper_failed.
int answered(int status, const std::vector<std::wstring>& lines) {
    if (answer(lines)) return status;
    std::printf("the answer cannot be written to %s\n", utf8(answer_file).c_str());
    return statuses::helper_failed;
}

bool is_root(const std::wstring& root) { return root == L"HKLM" || root == L"HKCU"; }

// install and uninstall: the plan carried out, and what the installer says
// of it: the status, and the answer's lines (PATH "left" or "done", why it
// was left, and "restart" where a file in use goes at the next restart)
int carried_out(bool install, const std::wstring& root, const std::wstring& view, const std::wstring& folder,
                const std::wstring& staging, const std::wstring& menu) {
    plan::Goal goal;
    goal.install = install;
    goal.root = root == L"HKCU" ? plan::the_user : plan::all_users;
    goal.view = view == L"64" ? 1 : 0;
    goal.folder = folder;
    goal.staging = staging;
    goal.menu = menu;
    unsigned long long bytes = 0;
    if (!staged(staging, L"", goal, bytes) || !goal.files.count(plan::uninstaller)) {
        std::printf("%s cannot be read\n", utf8(staging).c_str());
        return answered(statuses::helper_failed, {staging});
    }
    Windows machine(static_cast<DWORD>(bytes / 1024), menu.substr(0, menu.rfind(L'\\')));
    plan::Outcome out;
    if (root == L"none") {
        const plan::Model m = plan::observe(machine, goal);
        out = plan::carry_out(machine, goal, plan::uninstall(m, goal, std::nullopt));
    } else {
        out = plan::run(machine, goal);
    }
    if (out.in_the_way) {
        std::printf("in the way: %s\n", utf8(out.what).c_str());
        return answered(statuses::helper_in_the_way, {out.what});
    }
    if (out.failed) return answered(statuses::helper_failed, {out.what});
    return answered(statuses::helper_done, {out.path_left ? L"left" : L"done", out.path.reason,
                                            out.restart ? L"restart" : L""});
}

// Whether WOW64 would take a 32-bit program's name of folder to another
// folder: one below the system's System32, which it turns into SysWOW64.
bool redirected(const std::wstring& name) {
    BOOL wow64 = FALSE;
    if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64) return false;
    const std::wstring system = folder::filled([&](wchar_t* buffer, DWORD n) { return GetSystemDirectoryW(buffer, n); });
    if (system.empty() || name.size() < system.size()) return false;
    return CompareStringOrdinal(name.c_str(), (int)system.size(), system.c_str(), (int)system.size(), TRUE) == CSTR_EQUAL &&
           (name.size() == system.size() || name[system.size()] == L'\\');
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
        if (is_root(args[1]) && !args[2].empty()) {
            const Edited e = edit_path(command == L"add", args[1] == L"HKLM", command == L"remove" && args[3] == L"made",
                                       path_edit::entry(args[2]));
            if (e.status == statuses::helper_path_left) return answered(e.status, {wide(e.reason)});
            return e.status;
        }
    } else if (command == L"name" && n == 2 && !args[1].empty()) {
        const std::wstring name = folder::one_name(args[1]);
        std::printf("%s\n", utf8(name).c_str());
        if (redirected(name)) {
            std::printf("WOW64 redirects it\n");
            return answered(statuses::helper_done, {name, L"redirected"});
        }
        return answered(statuses::helper_done, {name});
    } else if (command == L"same" && n == 3) {
        const bool same = folder::same(args[1], args[2]);
        std::printf(same ? "one folder\n" : "not one folder\n");
        return same ? statuses::helper_done : statuses::helper_no;
    } else if (command == L"recorded" && n == 2 && is_root(args[1])) {
        folder::Record record;
        if (!folder::recorded(args[1] == L"HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, entry_key, stock_key, record)) {
            std::printf("no install recorded\n");
            return answered(statuses::helper_no, {});
        }
        const std::wstring view = record.view == KEY_WOW64_64KEY ? L"64" : L"32", by = record.stock ? L"stock" : L"ours";
        std::printf("%s %s %s\n", utf8(record.folder).c_str(), utf8(view).c_str(), utf8(by).c_str());
        return answered(statuses::helper_done, {record.folder, view, by});
    } else if ((command == L"install" || command == L"uninstall") && n == 6 &&
               (is_root(args[1]) || (command == L"uninstall" && args[1] == L"none")) &&
               (args[2] == L"32" || args[2] == L"64") && !args[3].empty() && !args[4].empty() && !args[5].empty()) {
        return carried_out(command == L"install", args[1], args[2], args[3], args[4], args[5]);
    }
    std::printf("usage: exercises_helper [--answer=FILE] add HKLM|HKCU FOLDER | remove HKLM|HKCU FOLDER made|kept |"
                " name FOLDER | same A B | recorded HKLM|HKCU |"
                " install HKLM|HKCU VIEW FOLDER STAGING MENU | uninstall HKLM|HKCU|none VIEW FOLDER STAGING MENU\n");
    return statuses::helper_usage;
}
