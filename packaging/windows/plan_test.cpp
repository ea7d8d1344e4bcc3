// The Windows installer's decisions (packaging/windows/plan.h), natively,
// on a fake machine: a few runs written out, then generated sequences of
// what users do, each run of the installer or the uninstaller in them
// stopped after each of its steps in turn and then run again, with the
// invariants checked after every stop, every run and at the end. And the
// helper's SHA-256, on the standard's examples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "path_edit.h"
#include "plan.h"
#include "sha256.h"

namespace {

using plan::Done;
using plan::PathDone;
using plan::Record;
using plan::Root;
using plan::Where;

std::wstring lower(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

// one name of a folder: case and a "\" at the end do not count
std::wstring folded(std::wstring s) {
    s = lower(s);
    while (s.size() > 3 && s.back() == L'\\') s.pop_back();
    return s;
}

struct Stopped {};

// A machine: the records, each context's PATH, files by path with their
// bytes, folders, the Start menu's links, and the programs running. Every
// change costs one of budget, and a change past it stops the run, as
// killing the process would; a copy costs one more half way through its
// file, and one more between moving a file in use aside and putting the
// new one in its place. fails makes one path fail to be written.
struct Fake : plan::Machine {
    std::map<Where, Record> records;
    std::optional<std::wstring> path[2];
    std::map<std::wstring, std::string> files;
    std::set<std::wstring> folders;
    std::map<std::wstring, std::wstring> links;  // link's path -> the file it opens
    std::set<std::wstring> running;
    std::vector<std::string> aside;  // files in use moved aside, gone at the next restart
    long budget = -1;
    std::wstring fails;

    void change() {
        if (budget == 0) throw Stopped();
        if (budget > 0) budget--;
    }
    std::optional<Record> record(const Where& w) override {
        const auto r = records.find(w);
        return r == records.end() ? std::nullopt : std::optional<Record>(r->second);
    }
    bool write_record(const Where& w, const Record& r) override {
        change();
        records[w] = r;
        return true;
    }
    bool delete_record(const Where& w) override {
        change();
        records.erase(w);
        return true;
    }
    bool path_holds(Root root, const std::wstring& folder) override {
        std::wstring p = path[root].value_or(L"");
        return path_edit::remove_if(p, [&](const std::wstring& e) { return folded(e) == folded(folder); });
    }
    bool path_absent(Root root) override { return !path[root]; }
    PathDone add_to_path(Root root, const std::wstring& folder) override {
        change();
        std::wstring p = path[root].value_or(L"");
        if (folder.find(L';') != std::wstring::npos) return {PathDone::left, L"a ;"};
        const bool absent = !path[root];
        if (path_holds(root, folder) || path_edit::add(p, folder, true) != path_edit::Added::appended)
            return {PathDone::there, {}};
        path[root] = p;
        return {absent ? PathDone::made : PathDone::changed, {}};
    }
    PathDone remove_from_path(Root root, const std::wstring& folder, bool made) override {
        change();
        if (!path[root]) return {PathDone::not_there, {}};
        std::wstring p = *path[root];
        if (!path_edit::remove_if(p, [&](const std::wstring& e) { return folded(e) == folded(folder); }))
            return {PathDone::not_there, {}};
        if (p.empty() && made) path[root].reset();
        else path[root] = p;
        return {PathDone::changed, {}};
    }
    bool same(const std::wstring& a, const std::wstring& b) override { return folded(a) == folded(b); }
    std::optional<std::string> hash(const std::wstring& p) override {
        if (folders.count(p)) return plan::a_folder;
        const auto f = files.find(p);
        if (f == files.end()) return std::nullopt;
        // (the same few contents again and again)
        static std::map<std::string, std::string> known;
        const auto k = known.find(f->second);
        return k != known.end() ? k->second : known[f->second] = sha256::of(f->second);
    }
    bool is_folder(const std::wstring& p) override { return folders.count(p) > 0; }
    static std::wstring parent(const std::wstring& p) { return p.substr(0, p.rfind(L'\\')); }
    bool make_folder(const std::wstring& p) override {
        change();
        if (files.count(p)) return false;
        folders.insert(p);
        return true;
    }
    // in use: moved aside first, as Windows lets a running program's file be
    Done moved(const std::wstring& p) {
        if (!running.count(p)) return Done::ok;
        aside.push_back(files.at(p));
        files.erase(p);
        running.erase(p);
        return Done::in_use;
    }
    Done copy(const std::wstring& from, const std::wstring& beside, const std::wstring& to) override {
        change();
        if (to == fails || folders.count(to) || folders.count(beside) || !folders.count(parent(to)) || !files.count(from))
            return Done::failed;
        const std::string bytes = files.at(from);
        files[beside] = bytes.substr(0, bytes.size() / 2);
        change();
        files[beside] = bytes;
        Done done = Done::ok;
        if (files.count(to) && (done = moved(to)) == Done::in_use) change();
        files[to] = bytes;
        files.erase(beside);
        return done;
    }
    Done remove(const std::wstring& p) override {
        change();
        if (!files.count(p)) return Done::ok;
        const Done done = moved(p);
        files.erase(p);
        return done;
    }
    bool remove_folder(const std::wstring& p) override {
        change();
        const std::wstring below = p + L"\\";
        for (const auto& f : files)
            if (f.first.compare(0, below.size(), below) == 0) return true;
        for (const std::wstring& f : folders)
            if (f.compare(0, below.size(), below) == 0) return true;
        folders.erase(p);
        return true;
    }
    bool make_links(const std::wstring& menu, const std::wstring& folder,
                    const std::map<std::wstring, std::wstring>& made) override {
        change();
        for (const auto& link : made) links[plan::inside(menu, link.first)] = plan::inside(folder, link.second);
        return true;
    }
    bool remove_links(const std::wstring& menu, const std::vector<std::wstring>& names) override {
        change();
        for (const std::wstring& name : names) links.erase(plan::inside(menu, name));
        return true;
    }
    // the machine in words, for a failure's message
    std::string shown() const {
        std::ostringstream o;
        auto n = [](const std::wstring& w) { return std::string(w.begin(), w.end()); };
        for (const auto& [w, r] : records)
            o << "record " << w.root << w.view << w.stock << " " << n(r.folder) << " files " << r.files.size()
              << " complete " << r.complete << " path " << r.added_to_path << r.created_path << " made "
              << r.folder_made << " named " << r.uninstaller_named << "\n";
        for (const auto& p : path) o << "PATH " << (p ? n(*p) : "(none)") << "\n";
        for (const auto& [f, b] : files)
            if (f.compare(0, 10, L"T:\\staging") != 0) o << n(f) << ": " << b << "\n";
        for (const auto& f : folders) o << "folder " << n(f) << "\n";
        for (const auto& [l, t] : links) o << "link " << n(l) << " -> " << n(t) << "\n";
        return o.str();
    }
    // the machine as a user sees it, but for the files in use moved aside
    bool operator==(const Fake& o) const {
        return records == o.records && path[0] == o.path[0] && path[1] == o.path[1] && files == o.files &&
               folders == o.folders && links == o.links;
    }
};

const std::wstring staging = L"T:\\staging", menu_all = L"C:\\menu all", menu_own = L"C:\\menu own";

// An installer: its version and width, and its files' bytes.
struct Installer {
    int version;
    int width;  // 32 or 64
    std::map<std::wstring, std::string> bytes() const {
        const std::string v = std::to_string(version), w = std::to_string(width);
        return {{L"TULK.exe", "TULK " + v + " " + w}, {L"TULK.html", "TULK page " + v},
                {L"README.md", "readme " + v}, {L"docs\\judges.md", "judges " + v},
                {plan::uninstaller, "installer " + v + " " + w}};
    }
};

// Puts the installer's files in the staging folder, and the goal of a run.
plan::Goal goal_of(Fake& m, const Installer& in, bool install, Root root, const std::wstring& folder) {
    for (auto it = m.files.begin(); it != m.files.end();)
        it = it->first.compare(0, staging.size(), staging) == 0 ? m.files.erase(it) : std::next(it);
    plan::Goal g;
    g.install = install;
    g.root = root;
    g.view = in.width == 64 ? 1 : 0;
    g.folder = folder;
    g.staging = staging;
    g.menu = root == plan::all_users ? menu_all : menu_own;
    g.links = {{L"TULK manual page.lnk", L"TULK.html"}};
    m.folders.insert(staging);
    m.folders.insert(staging + L"\\docs");
    for (const auto& [name, bytes] : in.bytes()) {
        m.files[plan::inside(staging, name)] = bytes;
        g.files[name] = sha256::of(bytes);
    }
    return g;
}

// the files but the staging folder's
std::map<std::wstring, std::string> outside(const Fake& m) {
    std::map<std::wstring, std::string> found;
    for (const auto& f : m.files)
        if (f.first.compare(0, staging.size(), staging) != 0) found.insert(f);
    return found;
}

// --- runs written out --------------------------------------------------------

TEST(PlanSha256, StandardExamples) {
    EXPECT_EQ(sha256::of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256::of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256::of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    sha256::Hash million;
    const std::string a(1000, 'a');
    for (int i = 0; i < 1000; i++) million.add(a.data(), a.size());
    EXPECT_EQ(million.hex(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // a message of 55, 56 and 64 bytes ends its padding in one block or two
    EXPECT_EQ(sha256::of(std::string(55, 'a')), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
    EXPECT_EQ(sha256::of(std::string(56, 'a')), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
    EXPECT_EQ(sha256::of(std::string(64, 'a')), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}

const Installer x64{2, 64}, x86{2, 32}, older{1, 64};
const std::wstring here = L"C:\\Program Files\\exercises";

plan::Outcome run(Fake& m, const Installer& in, bool install, Root root, const std::wstring& folder) {
    return plan::run(m, goal_of(m, in, install, root, folder));
}

TEST(Plan, InstallThenUninstall) {
    Fake m;
    m.path[0] = L"C:\\Windows";
    const Fake before = m;
    const plan::Outcome in = run(m, x64, true, plan::all_users, here);
    EXPECT_FALSE(in.failed || in.in_the_way || in.path_left || in.restart);
    ASSERT_TRUE(m.records.count({plan::all_users, 1, false}));
    const Record r = m.records.at({plan::all_users, 1, false});
    EXPECT_TRUE(r.complete && r.added_to_path && !r.created_path && r.folder_made && r.uninstaller_named);
    EXPECT_EQ(r.files.size(), 5u);
    EXPECT_EQ(*m.path[0], L"C:\\Windows;" + here);
    EXPECT_EQ(m.files.at(here + L"\\docs\\judges.md"), "judges 2");
    EXPECT_EQ(m.links.at(menu_all + L"\\TULK manual page.lnk"), here + L"\\TULK.html");
    const plan::Outcome out = run(m, x64, false, plan::all_users, here);
    EXPECT_FALSE(out.failed || out.path_left || out.restart);
    Fake after = before;
    after.folders = m.folders;  // (the staging folders)
    EXPECT_EQ(m.records, after.records);
    EXPECT_EQ(m.path[0], after.path[0]);
    EXPECT_TRUE(outside(m).empty());
    EXPECT_EQ(m.folders, after.folders);
    EXPECT_TRUE(m.links.empty());
}

// A file of the user's under a name the install writes stops it before
// anything changes; one the user edited after the install is theirs too.
TEST(Plan, UsersFileInTheWay) {
    Fake m;
    m.folders.insert(L"C:\\homework");
    m.files[L"C:\\homework\\README.md"] = "my notes";
    const Fake before = m;
    const plan::Outcome out = run(m, x64, true, plan::all_users, L"C:\\homework");
    EXPECT_TRUE(out.in_the_way);
    EXPECT_EQ(out.what, L"README.md");
    EXPECT_EQ(m.records, before.records);
    EXPECT_EQ(outside(m), outside(before));
    EXPECT_EQ(m.files.at(L"C:\\homework\\README.md"), "my notes");

    Fake n;
    run(n, x64, true, plan::all_users, here);
    n.files[here + L"\\README.md"] = "edited";
    EXPECT_TRUE(run(n, x64, true, plan::all_users, here).in_the_way);
    EXPECT_FALSE(run(n, x64, false, plan::all_users, here).failed);
    EXPECT_EQ(n.files.at(here + L"\\README.md"), "edited");
    EXPECT_TRUE(n.folders.count(here)) << "the folder that holds the user's file stays";
    EXPECT_TRUE(n.records.empty());
}

// A program of the install running: moved aside, gone at the next
// restart, the rest done; a later install succeeds.
TEST(Plan, ProgramInUse) {
    Fake m;
    run(m, older, true, plan::all_users, here);
    m.running.insert(here + L"\\TULK.exe");
    const plan::Outcome up = run(m, x64, true, plan::all_users, here);
    EXPECT_TRUE(up.restart);
    EXPECT_FALSE(up.failed || up.in_the_way);
    EXPECT_EQ(m.files.at(here + L"\\TULK.exe"), "TULK 2 64");
    EXPECT_EQ(m.aside, std::vector<std::string>{"TULK 1 64"});
    m.running.insert(here + L"\\TULK.exe");
    const plan::Outcome out = run(m, x64, false, plan::all_users, here);
    EXPECT_TRUE(out.restart);
    EXPECT_FALSE(m.folders.count(here));
    EXPECT_TRUE(m.records.empty());
    EXPECT_FALSE(run(m, x64, true, plan::all_users, here).restart);
}

// The running uninstaller moves itself aside, which needs no restart to
// say so.
TEST(Plan, UninstallerItself) {
    Fake m;
    run(m, x64, true, plan::the_user, here);
    m.running.insert(here + L"\\Uninstall.exe");
    const plan::Outcome out = run(m, x64, false, plan::the_user, here);
    EXPECT_FALSE(out.restart || out.failed);
    EXPECT_FALSE(m.folders.count(here));
}

// A file that cannot be written: the install is undone, nothing of it left.
TEST(Plan, WriteFails) {
    Fake m;
    m.path[0] = L"C:\\Windows";
    const Fake before = m;
    m.fails = here + L"\\README.md";
    const plan::Outcome out = run(m, x64, true, plan::all_users, here);
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(out.what, here + L"\\README.md");
    EXPECT_TRUE(m.records.empty());
    EXPECT_TRUE(outside(m).empty());
    EXPECT_TRUE(m.links.empty());
    EXPECT_FALSE(m.folders.count(here));
    EXPECT_EQ(m.path[0], before.path[0]);
}

// A run stopped half way through a copy leaves the file's name with its
// earlier bytes, or none, and part of the new ones beside it, under a name
// of the installer's: the next install puts every file in place whole and
// removes that, and so does an uninstall, leaving nothing.
TEST(Plan, StoppedHalfWayThroughACopy) {
    const std::wstring readme = here + L"\\README.md", partial = plan::beside(readme);
    for (const bool upgrade : {false, true}) {
        Fake m;
        if (upgrade) run(m, older, true, plan::all_users, here);
        const Fake before = m;
        // a copy costs three changes, half way through the second
        bool halfway = false;
        for (long k = 0; !halfway; k++) {
            m = before;
            m.budget = k;
            try {
                run(m, x64, true, plan::all_users, here);
                FAIL() << "no run was stopped half way through README.md";
            } catch (const Stopped&) {
            }
            halfway = m.files.count(partial) > 0;
        }
        m.budget = -1;
        EXPECT_EQ(m.files.at(partial), std::string("readme 2").substr(0, 4));
        if (upgrade) EXPECT_EQ(m.files.at(readme), "readme 1");
        else EXPECT_FALSE(m.files.count(readme));
        Fake uninstalled = m;
        const plan::Outcome again = run(m, x64, true, plan::all_users, here);
        EXPECT_FALSE(again.failed || again.in_the_way) << m.shown();
        EXPECT_EQ(m.files.at(readme), "readme 2");
        EXPECT_FALSE(m.files.count(partial));
        EXPECT_TRUE(m.records.at({plan::all_users, 1, false}).complete);
        const plan::Outcome out = run(uninstalled, x86, false, plan::all_users, here);
        EXPECT_FALSE(out.failed) << uninstalled.shown();
        EXPECT_TRUE(outside(uninstalled).empty()) << uninstalled.shown();
        EXPECT_TRUE(uninstalled.records.empty());
        EXPECT_FALSE(uninstalled.folders.count(here));
    }
}

// An empty folder of the user's stays after the uninstall.
TEST(Plan, EmptyFolderBefore) {
    Fake m;
    m.folders.insert(L"C:\\mine");
    run(m, x64, true, plan::all_users, L"C:\\mine");
    EXPECT_FALSE(m.records.at({plan::all_users, 1, false}).folder_made);
    run(m, x64, false, plan::all_users, L"C:\\mine");
    EXPECT_TRUE(m.folders.count(L"C:\\mine"));
    EXPECT_TRUE(m.records.empty());
}

// The PATH entry respelled by the user goes all the same.
TEST(Plan, PathRespelled) {
    Fake m;
    m.path[1] = L"C:\\a";
    run(m, x64, true, plan::the_user, here);
    m.path[1] = L"C:\\a;" + lower(here) + L"\\";
    run(m, x64, false, plan::the_user, here);
    EXPECT_EQ(*m.path[1], L"C:\\a");
}

// --- generated sequences ---------------------------------------------------------

const std::wstring folders[] = {here, L"C:\\Program Files (x86)\\exercises", L"C:\\mine", L"C:\\a;b"};
const std::wstring user_entry = L"C:\\Users' tools";

// whether the bytes are those of a file of some installer's
bool installers_bytes(const std::string& bytes) {
    for (const Installer& in : {x64, x86, older, Installer{1, 32}})
        for (const auto& f : in.bytes())
            if (f.second == bytes) return true;
    return false;
}

struct Sequence {
    std::mt19937 random;
    Fake m;
    std::vector<std::string> said;  // the steps so far, for the message of a failure
    std::map<std::wstring, std::string> users;  // the user's files and their bytes
    long runs = 0, stops = 0;
    // what the user damaged by hand, which the invariants of a root do not
    // hold for until its next run
    std::set<int> damaged;

    explicit Sequence(unsigned seed) : random(seed) {
        m.path[0] = L"%SystemRoot%\\system32";
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    std::string where() const {
        std::string s;
        for (const std::string& line : said) s += "\n  " + line;
        return s;
    }
    static std::string narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

    void check(bool ok, const std::string& what) {
        if (!ok) throw std::runtime_error(what + " after:" + where());
    }

    // Invariants that hold at every instant, a stopped run's included.
    void always(const Fake& f) {
        for (const auto& [path, bytes] : users) {
            const auto it = f.files.find(path);
            check(it != f.files.end() && it->second == bytes, "the user's " + narrow(path) + " changed");
        }
        for (const auto& [where, r] : f.records) {
            if (damaged.count(where.root)) continue;
            const std::wstring own = plan::inside(r.folder, plan::uninstaller);
            check(!r.uninstaller_named || f.files.count(own), "a record names a missing Uninstall.exe");
            if (r.complete)
                for (const auto& [name, hashes] : r.files) {
                    const auto it = f.files.find(plan::inside(r.folder, name));
                    check(it != f.files.end() && hashes.size() == 1 && hashes.count(sha256::of(it->second)),
                          "a complete record's " + narrow(name) + " is not there as written");
                }
        }
        if (damaged.empty())
            for (const auto& [link, target] : f.links) check(f.files.count(target), "a link to a missing file");
        // every file of an installer's is named by a record of its folder
        // (so that the next run knows it)
        for (const auto& [path, bytes] : f.files) {
            if (path.compare(0, staging.size(), staging) == 0 || !installers_bytes(bytes) || users.count(path)) continue;
            bool named = false;
            for (const auto& [where, r] : f.records)
                if (path.compare(0, r.folder.size() + 1, r.folder + L"\\") == 0) named = true;
            check(named, "no record names " + narrow(path));
        }
    }

    // After a whole run: at most one record for each context, complete.
    void after_run(const plan::Outcome& out) {
        int per_root[2] = {0, 0};
        for (const auto& [where, r] : m.records) {
            per_root[where.root]++;
            check(r.complete || out.failed, "a whole run left its record incomplete");
        }
        check(per_root[0] <= 1 && per_root[1] <= 1, "more than one install recorded for a context");
        always(m);
    }

    // One run of the installer or uninstaller: first on copies of the
    // machine stopped after each of its steps, each then run again (or
    // uninstalled), which must end as the whole run does; then the run.
    plan::Outcome a_run(const Installer& in, bool install, Root root, const std::wstring& folder) {
        runs++;
        Fake whole = m;
        const plan::Outcome out = run(whole, in, install, root, folder);
        for (long k = 0;; k++) {
            Fake stopped = m;
            stopped.budget = k;
            try {
                run(stopped, in, install, root, folder);
                break;
            } catch (const Stopped&) {
            }
            stops++;
            stopped.budget = -1;
            stopped.running.clear();
            always(stopped);
            Fake again = stopped;
            const plan::Outcome redone = run(again, in, install, root, folder);
            Fake want = whole;
            // (whether the install made the PATH value counts only where the
            // folder is its one entry, which an upgrade stopped between the
            // two records no longer knows otherwise)
            for (auto& [w, r] : again.records)
                if (want.records.count(w) && again.path[w.root] && again.path[w.root]->find(L';') != std::wstring::npos)
                    r.created_path = want.records.at(w).created_path;
            // (a file in use is moved aside by whichever run meets it)
            check(again == want || redone.failed || out.failed,
                  std::string(install ? "an install" : "an uninstall") + " stopped after " + std::to_string(k) +
                      " changes and run again ends otherwise than the whole run:\n" + again.shown() +
                      "and not as the whole run:\n" + want.shown() + "stopped:\n" + stopped.shown());
            // an uninstall of either width then takes everything away
            Fake undone = stopped;
            run(undone, pick(2) ? x64 : x86, false, root, folder);
            for (const auto& [where, r] : undone.records)
                check(where.root != root || !same_folder(r.folder, folder), "a stopped run, then an uninstall, left its record");
            for (const auto& [path, bytes] : undone.files)
                check(!ends_beside(path), "a stopped run, then an uninstall, left " + narrow(path));
        }
        m = whole;
        if (!out.in_the_way) damaged.erase(root);
        after_run(out);
        return out;
    }
    static bool same_folder(const std::wstring& a, const std::wstring& b) { return folded(a) == folded(b); }
    // a name that a run writes a file under before it puts it in place
    static bool ends_beside(const std::wstring& path) {
        const std::wstring ending = plan::beside(L"");
        return path.size() > ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0;
    }

    void step() {
        const int what = pick(10);
        const Root root = pick(2) ? plan::all_users : plan::the_user;
        const Installer in = std::vector<Installer>{x64, x86, older}[pick(3)];
        std::ostringstream line;
        auto recorded = [&](Root r) -> const Record* {
            for (const auto& [where, rec] : m.records)
                if (where.root == r) return &rec;
            return nullptr;
        };
        if (what <= 2) {
            const std::wstring folder = folders[pick(4)];
            line << "install v" << in.version << " x" << in.width << (root ? " user " : " all ") << narrow(folder);
            said.push_back(line.str());
            // the other context's folder is refused before the plan, by the installer
            const Record* other = recorded(root == plan::all_users ? plan::the_user : plan::all_users);
            if (other && same_folder(other->folder, folder)) return;
            a_run(in, true, root, folder);
        } else if (what == 3) {
            const Record* r = recorded(root);
            if (!r) return;
            line << "uninstall" << (root ? " user " : " all ") << narrow(r->folder);
            said.push_back(line.str());
            const std::wstring folder = r->folder;
            a_run(in, false, root, folder);
            for (const auto& [where, rec] : m.records) check(where.root != root, "the uninstall left a record");
        } else if (what == 4) {
            // a program of the install running, or ended
            const Record* r = recorded(root);
            if (!r) return;
            const std::wstring tulk = plan::inside(r->folder, L"TULK.exe");
            if (!m.files.count(tulk)) return;
            said.push_back("TULK.exe running in " + narrow(r->folder));
            m.running.insert(tulk);
        } else if (what == 5) {
            m.running.clear();
            said.push_back("every program ended");
        } else if (what == 6) {
            const Record* r = recorded(root);
            if (!r) return;
            const std::wstring file = plan::inside(r->folder, pick(2) ? L"README.md" : plan::uninstaller);
            if (!m.files.count(file)) return;
            if (pick(2)) {
                said.push_back("the user edits " + narrow(file));
                m.files[file] = "the user's own";
                users[file] = "the user's own";
            } else {
                said.push_back("the user deletes " + narrow(file));
                m.files.erase(file);
                m.running.erase(file);
                users.erase(file);
            }
            damaged.insert(root);
        } else if (what == 7) {
            const Record* r = recorded(root);
            if (!r || r->folder.size() <= 3) return;
            said.push_back("the user deletes " + narrow(r->folder) + " by hand" + (pick(2) ? "" : ", and makes it again"));
            const std::wstring below = r->folder + L"\\";
            for (auto it = m.files.begin(); it != m.files.end();)
                it = it->first.compare(0, below.size(), below) == 0 && !users.count(it->first) ? m.files.erase(it)
                                                                                               : std::next(it);
            for (auto it = m.folders.begin(); it != m.folders.end();)
                it = it->compare(0, below.size(), below) == 0 ? m.folders.erase(it) : std::next(it);
            for (auto it = users.begin(); it != users.end();) it = it->first.compare(0, below.size(), below) == 0 ? (m.files.erase(it->first), users.erase(it)) : std::next(it);
            m.folders.erase(r->folder);
            if (said.back().back() == 'n') {
                m.folders.insert(r->folder);
                m.files[below + L"README.md"] = "the user's README";
                users[below + L"README.md"] = "the user's README";
            }
            damaged.insert(root);
        } else if (what == 8) {
            // the user respells the install's PATH entry, or adds one of theirs
            std::wstring& p = *(m.path[root] ? &*m.path[root] : &(m.path[root] = L"").value());
            const Record* r = recorded(root);
            if (r && r->added_to_path && pick(2) && path_edit::remove(p, r->folder)) {
                p += (p.empty() ? L"" : L";") + lower(r->folder) + L"\\";
                said.push_back("the user respells the PATH entry");
            } else {
                p += (p.empty() ? L"" : L";") + user_entry;
                said.push_back("the user adds an entry to PATH");
            }
        } else {
            // a folder of the user's, holding a file under an install's name
            said.push_back("the user's C:\\mine holds a README.md");
            if (m.files.count(L"C:\\mine\\README.md") || recorded(plan::all_users) || recorded(plan::the_user)) return;
            m.folders.insert(L"C:\\mine");
            m.files[L"C:\\mine\\README.md"] = "mine";
            users[L"C:\\mine\\README.md"] = "mine";
        }
    }

    // Every install uninstalled: the records gone, PATH holding the user's
    // entries alone, no file but the user's.
    void teardown() {
        m.running.clear();
        for (const Root root : {plan::all_users, plan::the_user}) {
            const std::vector<std::pair<Where, Record>> left(m.records.begin(), m.records.end());
            for (const auto& [where, r] : left)
                if (where.root == root && m.records.count(where)) {
                    said.push_back("teardown: install, then uninstall");
                    a_run(x64, true, root, r.folder);
                    a_run(x64, false, root, r.folder);
                }
        }
        check(m.records.empty(), "records left at the end");
        for (const auto& [path, bytes] : m.files)
            check(path.compare(0, staging.size(), staging) == 0 || users.count(path),
                  "left at the end: " + narrow(path));
        check(m.links.empty(), "links left at the end");
        for (const Root root : {plan::all_users, plan::the_user}) {
            std::wstring p = m.path[root].value_or(L"");
            while (path_edit::remove(p, user_entry)) {
            }
            check(p == (root == plan::all_users ? L"%SystemRoot%\\system32" : L""),
                  "PATH left holding " + narrow(p));
        }
    }
};

// Sequences of 6 to 20 steps, from seeds 1 to N (PLAN_SEQUENCES, 2000 by
// default), with PLAN_SEED the first seed where given, dealt out to shards
// that ctest runs side by side, each a test of its own: shard k runs the
// k-th seed and every shards-th after it.
constexpr int shards = 8;

class PlanSequences : public testing::TestWithParam<int> {};

TEST_P(PlanSequences, StopAnywhereThenRecover) {
    const char* many = std::getenv("PLAN_SEQUENCES");
    const char* first = std::getenv("PLAN_SEED");
    const unsigned n = many ? static_cast<unsigned>(std::atol(many)) : 2000, from = first ? std::atol(first) : 1;
    long sequences = 0, runs = 0, stops = 0;
    for (unsigned seed = from + GetParam(); seed < from + n; seed += shards) {
        Sequence s(seed);
        try {
            const int steps = 6 + s.pick(15);
            for (int i = 0; i < steps; i++) s.step();
            s.teardown();
        } catch (const std::exception& e) {
            FAIL() << "seed " << seed << ": " << e.what();
        }
        sequences++;
        runs += s.runs;
        stops += s.stops;
    }
    if (sequences == 0) GTEST_SKIP() << "no seed of the " << n << " falls to this shard";
    std::printf("%ld sequences: %ld runs, %ld of them stopped and run again\n", sequences, runs, stops);
    EXPECT_GT(stops, 0);
}

INSTANTIATE_TEST_SUITE_P(Shard, PlanSequences, testing::Range(0, shards));

}  // namespace
