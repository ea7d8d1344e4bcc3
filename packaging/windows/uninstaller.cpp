// Uninstall.exe [/S] [/CurrentUser]
//
// The Windows installer's uninstaller, which the install puts in its
// folder and its uninstall entry names: a program of its own, not NSIS's,
// so that it runs where it lies, until the whole uninstall has ended, and
// exits with the uninstall's status (an uninstaller of NSIS's own hands
// over to a copy of itself and exits at once; NSIS's programs also hold
// their own file open, so that none can move itself out of the folder).
// It takes away the install recorded in its folder, as plan.h decides and
// machine.h carries it out: for all users where the entry of HKLM names
// the folder, unless /CurrentUser says it is the user's, else for the user.
// Its own file, which Windows lets a running program move, goes into the
// temporary folder, to be deleted at the next restart. With no entry that
// names its folder (a copy, or one run again) it takes its own file alone.
//
// One run of the installer or the uninstaller goes on at a time: with /S
// it waits for another up to statuses::wait_ms, as the installer does, else
// it says so at once. Without /S it asks first and says what it did.
#include "machine.h"

#include <shellapi.h>

namespace {

const wchar_t* const title = PRODUCT_NAME L" " PRODUCT_VERSION;

std::wstring known(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring found;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) found = path;
    CoTaskMemFree(path);
    return found;
}

int ended(bool silent, int status, const std::wstring& said) {
    if (!silent) MessageBoxW(nullptr, said.c_str(), title, MB_OK | (status == statuses::stopped ? MB_ICONERROR : MB_ICONINFORMATION));
    return status;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    bool silent = false, current_user = false;
    for (int i = 1; argv && i < argc; i++) {
        if (std::wcscmp(argv[i], L"/S") == 0) silent = true;
        if (std::wcscmp(argv[i], L"/CurrentUser") == 0) current_user = true;
    }
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Global\\" PRODUCT_NAME L" installer");
    const DWORD waited = mutex ? WaitForSingleObject(mutex, silent ? statuses::wait_ms : 0) : WAIT_FAILED;
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED)
        return ended(silent, statuses::stopped,
                     L"Another run of the " PRODUCT_NAME L" installer or uninstaller is going on: let it end, then start this one again.");
    if (!silent && MessageBoxW(nullptr, L"Uninstall " PRODUCT_NAME L"?", title, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return statuses::cancelled;

    const std::wstring self = folder::filled([](wchar_t* buffer, DWORD n) { return GetModuleFileNameW(nullptr, buffer, n); });
    plan::Goal goal;
    goal.install = false;
    goal.folder = folder::one_name(self.substr(0, self.rfind(L'\\')));
    goal.view = sizeof(void*) == 8 ? 1 : 0;
    // the context whose entry names this folder
    bool recorded = false;
    for (const plan::Root root : {plan::all_users, plan::the_user}) {
        if (recorded || (root == plan::all_users && current_user)) continue;
        folder::Record record;
        if (folder::recorded(machine::root_key(root), machine::entry_key, machine::stock_key, record) && !record.stock &&
            folder::same(record.folder, goal.folder)) {
            recorded = true;
            goal.root = root;
            goal.folder = record.folder;
        }
    }
    const std::wstring programs = known(goal.root == plan::all_users ? FOLDERID_CommonPrograms : FOLDERID_Programs);
    goal.menu = plan::inside(programs, PRODUCT_NAME);
    machine::Windows windows(0, programs);
    const plan::Model m = plan::observe(windows, goal);
    const std::optional<plan::Where> where = recorded ? plan::own(m, goal) : std::nullopt;
    // the links its record's manual pages have
    if (where)
        for (const auto& f : m.records.at(*where).files) {
            const std::wstring page = L".html", name = f.first;
            if (name.find(L'\\') == std::wstring::npos && name.size() > page.size() &&
                name.compare(name.size() - page.size(), page.size(), page) == 0)
                goal.links[name.substr(0, name.size() - page.size()) + L" manual page.lnk"] = name;
        }
    // (out of the folder, which Windows does not remove while it is a
    // program's current one)
    SetCurrentDirectoryW(programs.empty() ? L"C:\\" : programs.c_str());
    const plan::Outcome out = plan::carry_out(windows, goal, plan::uninstall(m, goal, where));
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    if (out.failed)
        return ended(silent, statuses::stopped, out.what + L" could not be removed: start the uninstall again.");
    std::wstring said = PRODUCT_NAME L" is uninstalled from " + goal.folder + L".";
    int status = statuses::done;
    if (out.restart) {
        status = statuses::restart;
        said += L" A program of it was running: its file goes when Windows next restarts.";
    }
    if (out.path_left) {
        status = statuses::path_left;
        said += L" PATH was left as it was (" + out.path.reason + L"): take " + goal.folder +
                L" off PATH by hand: search the Start menu for \"environment variables\".";
    }
    return ended(silent, status, said);
}
