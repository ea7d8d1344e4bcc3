// What a run of the Windows installer, or of its uninstaller, does to the
// machine, and in what order: decide() is a pure function from a model of
// the machine (the uninstall entries of both contexts in both registry
// views, whether PATH names the folder, and the files of the folders
// concerned with their hashes) to a list of steps, and carry_out() takes
// them one by one through a Machine. The helper's Machine makes Windows'
// calls (helper.cpp); plan_test's is a fake one, which can stop a run
// after any step, as a killed process or a power cut stops it.
//
// The uninstall entry is the record of an install. Before a run changes
// anything it writes the record of what it is about to do, marked
// incomplete: the folder, the hash of each file it will write, whether it
// will add the folder to PATH and whether it made the folder; it marks it
// complete at its end. A run stopped anywhere thus leaves a record that
// names everything of the install there is, and the next install or
// uninstall, of either width, finishes or undoes it.
//
// A file is the install's own where its bytes are those of a file of this
// installer, or those that a record of the context in that folder says it
// wrote; every other file is the user's, and is never written over or
// removed: an install stops where one stands under a name it writes, and
// an uninstall leaves it, and its folder.
//
// A file is never written under its own name: it is written beside it,
// under the name beside() gives, which only the installer makes, and then
// put in place by a rename that replaces, so that a run stopped at any
// instant leaves each name with its earlier bytes or its whole new ones.
// What stands under such a name, beside a name that this installer or a
// record there writes, is a stopped run's leftover: the install's own,
// which the next install or uninstall removes, and which stops nothing.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace plan {

// the context: all users (HKLM) or the user alone (HKCU)
enum Root { all_users = 0, the_user = 1 };
// the registry views: 0 the 32-bit one, 1 the 64-bit one
constexpr int views = 2;
const std::wstring uninstaller = L"Uninstall.exe";
// what hash() gives for a folder, which is never a file of the install's
const std::string a_folder = "folder";

// The name beside path under which a run writes that file.
inline std::wstring beside(const std::wstring& path) { return path + L".exercises-partial"; }

// What a record says. One made before records kept hashes (by this
// installer before, or by the installer of 1.0.0, "stock", which kept its
// folder in a key of its own) is legacy: its files are those under the
// installer's names, where its folder still holds its uninstaller.
struct Record {
    std::wstring folder;
    // each file by its name below the folder, with its hash, or while an
    // upgrade goes on the earlier one's too
    std::map<std::wstring, std::set<std::string>> files;
    bool legacy = false;
    bool stock = false;
    bool complete = true;
    bool added_to_path = false;    // it put the folder on PATH
    bool created_path = false;     // and made the PATH value for it
    bool folder_made = true;       // the folder was not there before
    bool uninstaller_named = true; // UninstallString names its Uninstall.exe
    std::wstring menu;             // stock: its own Start-menu folder
    bool operator==(const Record& o) const {
        return folder == o.folder && files == o.files && legacy == o.legacy && stock == o.stock &&
               complete == o.complete && added_to_path == o.added_to_path && created_path == o.created_path &&
               folder_made == o.folder_made && uninstaller_named == o.uninstaller_named && menu == o.menu;
    }
};

// Where a record is: its context, its view, and whether it is stock's.
struct Where {
    Root root;
    int view;
    bool stock;
    bool operator==(const Where& o) const { return root == o.root && view == o.view && stock == o.stock; }
    bool operator<(const Where& o) const {
        return root != o.root ? root < o.root : view != o.view ? view < o.view : stock < o.stock;
    }
};

// What a run is for.
struct Goal {
    bool install = true;
    Root root = all_users;
    int view = 1;
    std::wstring folder;  // the install's folder, or the uninstaller's own
    std::wstring staging; // where this installer's files lie, unpacked
    std::map<std::wstring, std::string> files;  // this installer's files, Uninstall.exe included
    std::wstring menu;    // the context's Start-menu folder of the programs
    // the Start menu's links: the link's name -> the file it opens
    std::map<std::wstring, std::wstring> links;
};

// The path of name in folder, a drive's root C: included.
inline std::wstring inside(const std::wstring& folder, const std::wstring& name) {
    if (!folder.empty() && folder.back() == L'\\') return folder + name;
    return folder + L"\\" + name;
}

// What the machine holds, as far as a run's decisions need it.
struct Model {
    std::map<Where, Record> records;
    std::map<Where, bool> same_folder;     // the record's folder is the goal's
    std::map<std::wstring, std::string> hashes;  // every file concerned that is there, by its path
    std::set<std::wstring> folders;        // the folders concerned that are there
    bool path_holds = false;               // the context's PATH names the goal's folder, by any name
    bool path_absent = false;              // the context has no PATH value
};

enum class Act {
    write_record,      // record at where
    delete_record,     // the record at where
    add_to_path,       // folder, to root's PATH
    remove_from_path,  // folder, by any name of it, from root's PATH (record.created_path: delete an empty one)
    make_folder,       // path
    copy,              // from, over path, written beside it first
    remove,            // the file path
    remove_folder,     // path, where it is empty
    make_links,        // the goal's links, in path, to files of record.folder
    remove_links,      // the links named in names, in path, and path where empty
};

struct Step {
    Act act;
    Where where{all_users, 0, false};
    Record record;
    std::wstring path, from;
    std::vector<std::wstring> names;
};

struct Plan {
    std::vector<Step> steps;
    std::wstring in_the_way;  // install: a file of the user's under a name it writes; no steps then
};

// Whether the file name of hash in a record's folder is the record's.
inline bool owned(const Record& r, const Model& m, const Goal& goal, const std::wstring& name,
                  const std::string& hash) {
    if (hash == a_folder) return false;
    const auto mine = goal.files.find(name);
    if (mine != goal.files.end() && mine->second == hash) return true;
    if (r.legacy) return goal.files.count(name) && m.hashes.count(inside(r.folder, uninstaller));
    const auto recorded = r.files.find(name);
    return recorded != r.files.end() && recorded->second.count(hash);
}

// The steps that remove what a stopped run left written beside a file in
// record r's folder, under a name of the goal's or r's, but those of taken.
inline void leftovers(const Model& m, const Goal& goal, const Record& r, const Where& where,
                      const std::set<std::wstring>& taken, std::vector<Step>& steps) {
    std::set<std::wstring> names;
    for (const auto& f : goal.files) names.insert(f.first);
    for (const auto& f : r.files) names.insert(f.first);
    for (const std::wstring& name : names) {
        const auto there = m.hashes.find(beside(inside(r.folder, name)));
        if (there != m.hashes.end() && there->second != a_folder && !taken.count(there->first))
            steps.push_back({Act::remove, where, r, there->first, {}, {}});
    }
}

// The steps that take away the install of record r, at where: its links,
// its PATH entry, its files (Uninstall.exe last, once the record no longer
// names it), the folders it made that it leaves empty, then the record.
inline void take_away(const Model& m, const Goal& goal, const Where& where, Record r, std::vector<Step>& steps) {
    if (r.complete) {
        r.complete = false;
        steps.push_back({Act::write_record, where, r, {}, {}, {}});
    }
    Step unlink{Act::remove_links, where, r, r.stock ? r.menu : goal.menu, {}, {}};
    for (const auto& link : goal.links) unlink.names.push_back(link.first);
    if (r.stock) unlink.names.push_back(L"Uninstall.lnk");
    steps.push_back(unlink);
    if (r.added_to_path) steps.push_back({Act::remove_from_path, where, r, r.folder, {}, {}});
    std::set<std::wstring> names;
    for (const auto& f : goal.files) names.insert(f.first);
    for (const auto& f : r.files) names.insert(f.first);
    names.erase(uninstaller);
    std::set<std::wstring> below;
    leftovers(m, goal, r, where, {}, steps);
    for (const std::wstring& name : names) {
        const auto there = m.hashes.find(inside(r.folder, name));
        if (there != m.hashes.end() && owned(r, m, goal, name, there->second))
            steps.push_back({Act::remove, where, r, there->first, {}, {}});
        for (std::wstring::size_type cut = name.rfind(L'\\'); cut != std::wstring::npos && cut > 0;
             cut = name.rfind(L'\\', cut - 1))
            below.insert(name.substr(0, cut));
    }
    const auto own = m.hashes.find(inside(r.folder, uninstaller));
    const bool remove_own = own != m.hashes.end() && owned(r, m, goal, uninstaller, own->second);
    if (remove_own && r.uninstaller_named) {
        r.uninstaller_named = false;
        steps.push_back({Act::write_record, where, r, {}, {}, {}});
    }
    if (remove_own) steps.push_back({Act::remove, where, r, own->first, {}, {}});
    // the deepest first
    for (auto b = below.rbegin(); b != below.rend(); ++b)
        steps.push_back({Act::remove_folder, where, r, inside(r.folder, *b), {}, {}});
    // (a drive's root, C:, is never removed)
    if (r.folder_made && r.folder.size() > 3) steps.push_back({Act::remove_folder, where, r, r.folder, {}, {}});
    steps.push_back({Act::delete_record, where, r, {}, {}, {}});
}

// The install: a file of the user's in the way stops it first; then every
// other install recorded for the context, in either view or by the
// installer of 1.0.0, in this folder or another, is taken away; then the
// record of this one, its files (Uninstall.exe first, so that the record
// names it once it is there), the files of an earlier record in the folder
// that this installer no longer writes, the links and PATH, and the record
// marked complete.
inline Plan install(const Model& m, const Goal& goal) {
    Plan plan;
    const Where here{goal.root, goal.view, false};
    std::optional<Record> kept;
    for (const auto& [where, record] : m.records)
        if (where.root == goal.root && where.view == goal.view && !where.stock && m.same_folder.at(where))
            kept = record;
    for (const auto& f : goal.files) {
        const auto there = m.hashes.find(inside(goal.folder, f.first));
        if (there == m.hashes.end()) continue;
        bool ours = false;
        for (const auto& [where, record] : m.records)
            if (where.root == goal.root && m.same_folder.at(where) && owned(record, m, goal, f.first, there->second))
                ours = true;
        if (there->second == f.second) ours = true;
        if (!ours) {
            plan.in_the_way = f.first;
            return plan;
        }
    }
    // What the record says of the folder and PATH follows the earlier
    // installs of the context: a folder one of them made, or a PATH value,
    // counts as made; and PATH holds the folder after they are taken away
    // only where none of them put it there.
    bool made = !m.folders.count(goal.folder), created = m.path_absent, holds = m.path_holds;
    for (const auto& [where, record] : m.records) {
        if (where.root != goal.root) continue;
        if (m.same_folder.at(where) && record.folder_made) made = true;
        if (record.added_to_path && record.created_path) created = true;
        if (!(where.root == here.root && where.view == here.view && !where.stock && m.same_folder.at(where))) {
            if (record.added_to_path && m.same_folder.at(where)) holds = false;
            take_away(m, goal, where, record, plan.steps);
        }
    }

    Record r;
    r.folder = goal.folder;
    for (const auto& f : goal.files) r.files[f.first] = {f.second};
    r.complete = false;
    r.uninstaller_named = false;
    r.folder_made = made;
    if (kept) {
        // what the earlier install there wrote and this one does not stays
        // recorded until it is gone
        for (const auto& f : kept->files) r.files[f.first].insert(f.second.begin(), f.second.end());
        r.added_to_path = kept->added_to_path || !holds;
        r.uninstaller_named = kept->uninstaller_named && m.hashes.count(inside(goal.folder, uninstaller));
    } else {
        r.added_to_path = !holds;
    }
    r.created_path = r.added_to_path && created;
    plan.steps.push_back({Act::write_record, here, r, {}, {}, {}});
    if (!m.folders.count(goal.folder) || made) plan.steps.push_back({Act::make_folder, here, r, goal.folder, {}, {}});
    // the folders below it, as the files need them
    std::set<std::wstring> below;
    for (const auto& f : goal.files)
        for (std::wstring::size_type cut = f.first.find(L'\\'); cut != std::wstring::npos; cut = f.first.find(L'\\', cut + 1))
            below.insert(f.first.substr(0, cut));
    for (const std::wstring& b : below) plan.steps.push_back({Act::make_folder, here, r, inside(goal.folder, b), {}, {}});
    // a file there already as this installer has it stays, unless a step
    // before takes it away; what a stopped run left beside a file goes
    std::set<std::wstring> taken;
    for (const Step& s : plan.steps)
        if (s.act == Act::remove) taken.insert(s.path);
    leftovers(m, goal, r, here, taken, plan.steps);
    auto put = [&](const std::wstring& name, const std::string& hash) {
        const std::wstring path = inside(goal.folder, name);
        const auto there = m.hashes.find(path);
        if (there == m.hashes.end() || there->second != hash || taken.count(path))
            plan.steps.push_back({Act::copy, here, r, path, inside(goal.staging, name), {}});
    };
    put(uninstaller, goal.files.at(uninstaller));
    if (!r.uninstaller_named) {
        r.uninstaller_named = true;
        plan.steps.push_back({Act::write_record, here, r, {}, {}, {}});
    }
    for (const auto& f : goal.files)
        if (f.first != uninstaller) put(f.first, f.second);
    if (kept) {
        for (const auto& f : kept->files) {
            if (goal.files.count(f.first)) continue;
            const auto there = m.hashes.find(inside(goal.folder, f.first));
            if (there != m.hashes.end() && f.second.count(there->second))
                plan.steps.push_back({Act::remove, here, r, there->first, {}, {}});
        }
        r.files.clear();
        for (const auto& f : goal.files) r.files[f.first] = {f.second};
    }
    plan.steps.push_back({Act::make_links, here, r, goal.menu, {}, {}});
    if (r.added_to_path && !(kept && holds)) plan.steps.push_back({Act::add_to_path, here, r, goal.folder, {}, {}});
    r.complete = true;
    plan.steps.push_back({Act::write_record, here, r, {}, {}, {}});
    return plan;
}

// The uninstall of the install recorded at where, in the goal's folder; or,
// where no record names the folder (an uninstaller run again, or a copy),
// its files alone: those that are this installer's, byte for byte; the
// folder stays.
inline Plan uninstall(const Model& m, const Goal& goal, const std::optional<Where>& where) {
    Plan plan;
    if (where && m.records.count(*where)) {
        take_away(m, goal, *where, m.records.at(*where), plan.steps);
        return plan;
    }
    Record alone;
    alone.folder = goal.folder;
    alone.folder_made = false;
    alone.uninstaller_named = false;
    alone.complete = false;
    take_away(m, goal, {goal.root, goal.view, false}, alone, plan.steps);
    plan.steps.erase(plan.steps.begin());  // (no links of its own)
    plan.steps.pop_back();                 // (and no record)
    return plan;
}

// --- carrying a plan out -----------------------------------------------------

enum class Done { ok, in_use, failed };  // in_use: moved aside, gone at the next restart

struct PathDone {
    enum Kind { changed, made, there, not_there, left } kind = there;
    std::wstring reason;  // left: why
};

class Machine {
public:
    virtual ~Machine() = default;
    virtual std::optional<Record> record(const Where&) = 0;
    virtual bool write_record(const Where&, const Record&) = 0;
    virtual bool delete_record(const Where&) = 0;
    virtual bool path_holds(Root, const std::wstring& folder) = 0;  // an entry names it, by any name
    virtual bool path_absent(Root) = 0;
    virtual PathDone add_to_path(Root, const std::wstring& folder) = 0;
    virtual PathDone remove_from_path(Root, const std::wstring& folder, bool made) = 0;
    virtual bool same(const std::wstring& a, const std::wstring& b) = 0;
    virtual std::optional<std::string> hash(const std::wstring& path) = 0;  // a_folder for a folder
    virtual bool is_folder(const std::wstring& path) = 0;
    virtual bool make_folder(const std::wstring& path) = 0;
    // from written to beside, then put in place of to by a rename that
    // replaces it; ok, in_use (to was moved aside first), or failed, to as
    // it was and nothing left beside where it can be removed
    virtual Done copy(const std::wstring& from, const std::wstring& beside, const std::wstring& to) = 0;
    virtual Done remove(const std::wstring& path) = 0;
    virtual bool remove_folder(const std::wstring& path) = 0;  // where empty; true where it is not there after
    virtual bool make_links(const std::wstring& menu, const std::wstring& folder,
                            const std::map<std::wstring, std::wstring>& links) = 0;
    virtual bool remove_links(const std::wstring& menu, const std::vector<std::wstring>& names) = 0;
};

// What the machine holds for a goal: every record, and the files and
// folders concerned, which are the goal's folder and every recorded one,
// under the installer's names and those each record names, and beside
// each of them.
inline Model observe(Machine& machine, const Goal& goal) {
    Model m;
    std::map<std::wstring, std::set<std::wstring>> looked;
    for (const Root root : {all_users, the_user})
        for (int view = 0; view < views; view++)
            for (const bool stock : {false, true}) {
                const Where where{root, view, stock};
                if (const std::optional<Record> r = machine.record(where)) {
                    m.records[where] = *r;
                    m.same_folder[where] = machine.same(r->folder, goal.folder);
                    for (const auto& f : r->files) looked[r->folder].insert(f.first);
                    for (const auto& f : goal.files) looked[r->folder].insert(f.first);
                }
            }
    for (const auto& f : goal.files) looked[goal.folder].insert(f.first);
    for (const auto& [folder, names] : looked) {
        if (machine.is_folder(folder)) m.folders.insert(folder);
        for (const std::wstring& name : names)
            for (const std::wstring& path : {inside(folder, name), beside(inside(folder, name))})
                if (const std::optional<std::string> hash = machine.hash(path)) m.hashes[path] = *hash;
    }
    m.path_holds = machine.path_holds(goal.root, goal.folder);
    m.path_absent = machine.path_absent(goal.root);
    return m;
}

struct Outcome {
    bool failed = false;
    std::wstring what;     // failed: the step's path; or the file in the way
    bool in_the_way = false;
    PathDone path;         // the last PATH change's
    bool path_left = false;
    bool restart = false;  // a file in use goes at the next restart
};

// The plan's steps, one by one. A step that fails stops the run, which the
// caller then undoes (an install) or reports.
inline Outcome carry_out(Machine& machine, const Goal& goal, const Plan& plan) {
    Outcome out;
    if (!plan.in_the_way.empty()) {
        out.in_the_way = true;
        out.what = plan.in_the_way;
        return out;
    }
    for (const Step& s : plan.steps) {
        bool ok = true;
        switch (s.act) {
        case Act::write_record: ok = machine.write_record(s.where, s.record); break;
        case Act::delete_record: ok = machine.delete_record(s.where); break;
        case Act::add_to_path:
            out.path = machine.add_to_path(s.where.root, s.path);
            if (out.path.kind == PathDone::left) {
                out.path_left = true;
                Record r = s.record;
                r.added_to_path = r.created_path = false;
                r.complete = true;
                ok = machine.write_record(s.where, r);
                if (ok) return out;
            }
            break;
        case Act::remove_from_path:
            out.path = machine.remove_from_path(s.where.root, s.path, s.record.created_path);
            if (out.path.kind == PathDone::left) out.path_left = true;
            break;
        case Act::make_folder: ok = machine.make_folder(s.path); break;
        case Act::copy:
        case Act::remove: {
            const Done done = s.act == Act::copy ? machine.copy(s.from, beside(s.path), s.path) : machine.remove(s.path);
            if (done == Done::in_use && !(s.act == Act::remove && s.path == inside(goal.folder, uninstaller) && !goal.install))
                out.restart = true;
            ok = done != Done::failed;
            break;
        }
        case Act::remove_folder: ok = machine.remove_folder(s.path); break;
        case Act::make_links: ok = machine.make_links(s.path, s.record.folder, goal.links); break;
        case Act::remove_links: ok = machine.remove_links(s.path, s.names); break;
        }
        if (!ok) {
            out.failed = true;
            out.what = s.path.empty() ? s.record.folder : s.path;
            return out;
        }
    }
    return out;
}

// The record of the context's install in the goal's folder, the view's
// first: where a run of the uninstaller finds its own.
inline std::optional<Where> own(const Model& m, const Goal& goal) {
    for (const int view : {goal.view, 1 - goal.view})
        for (const bool stock : {false, true}) {
            const Where where{goal.root, view, stock};
            if (m.records.count(where) && m.same_folder.at(where)) return where;
        }
    return std::nullopt;
}

// A whole run: an install, undone where a step fails (its record and its
// files go; an install it took away first stays gone), or an uninstall.
inline Outcome run(Machine& machine, const Goal& goal) {
    const Model m = observe(machine, goal);
    if (!goal.install) return carry_out(machine, goal, uninstall(m, goal, own(m, goal)));
    Outcome out = carry_out(machine, goal, install(m, goal));
    if (out.failed) {
        const Model after = observe(machine, goal);
        const Where here{goal.root, goal.view, false};
        Goal undo = goal;
        undo.install = false;
        carry_out(machine, undo, uninstall(after, undo, after.records.count(here) ? std::optional<Where>(here) : std::nullopt));
    }
    return out;
}

}  // namespace plan
