"""The installers in the orders users and administrators meet them, each
case a row of the table at the end, run for each width in a fresh prefix of
that width, with the system's PATH of a new prefix and no PATH of the
user's. An all-users install must leave the user's PATH byte for byte as it
was, and a per-user install the system's; an uninstall must leave both as
they were before the install, unless the user changed them in between, and
leave nothing of the programs anywhere: no file, no Start-menu entry, no
registry key.

Wine counts every user as an administrator, so the per-user install is
tried through /CurrentUser. Wine gives a new session only the first 1015 or
so characters of a PATH from the registry, and its cmd stops looking
through PATH at an empty entry, so TULK is started by its bare name only
where PATH is short and has none; elsewhere the registry is read.
"""

import time
import zipfile

import pytest

import wine
from installers import (BOTH, DONE, FILES, PATH_LEFT, RESTART, STOPPED, Quoted, context_args, expect, expect_same, fail,
                        no_entry, path_is)
from wine import NAME, REG_BINARY, REG_EXPAND_SZ, REG_SZ, SYSTEM_ENVIRONMENT as SYS, USER_ENVIRONMENT as USR, appended
from wine import dword
from wine import expand_sz, long_path, text, utf16

NOT_A_STRING = bytes.fromhex("00112233")


# The whole course for all users: the files, the Start menu, the uninstall
# entry, the folder at the end of the system's PATH, TULK by its bare name
# in a new session, then a silent uninstall as Settings starts it.
def case_course(s):
    m = s.machine
    before = m.snap("before")
    if s.tulk():
        fail("TULK ran by its bare name before it was installed")
    expect(s.install("/S"), DONE, "the silent install")
    installed = m.snap("installed")
    s.installed(installed, s.folder, "all")
    path_is(installed, "sys", appended(before.path("sys"), s.folder), "after the install")
    expect_same(before, installed, ["user"], "the install changed the user's PATH")
    if installed.values("own") is not None:
        fail("an uninstall entry of the other context (own)")
    if not s.tulk():
        fail("cmd /c TULK did not write the answer in a new session")
    expect(s.uninstall(s.folder, "/S"), DONE, "the silent uninstall")
    after = m.snap("after")
    expect_same(before, after, ["sys"], "after the uninstall")
    expect_same(before, after, ["user"], "the uninstall changed the user's PATH")
    s.gone(after, s.folder, "all")
    if s.tulk():
        fail("TULK still ran by its bare name after the uninstall")
    s.recorded(installed, "all", 1, 0)
    s.nothing_left()


# An all-users install, a second one over it and the uninstall never touch
# the user's PATH, whatever it names; with WHERE, into a folder that holds a
# file of the user's under another name than the install's.
def case_user_path(s, kind, path, where=None):
    m = s.machine
    m.put(USR, "Path", kind, path)
    folder = where or s.folder
    if where:
        m.host(where).mkdir(parents=True)
        (m.host(where) / "tool.txt").write_bytes(b"the user's own\r\n")
    args = ("/S",) + ((f"/D={where}",) if where else ())
    before = m.snap("before")
    expect(s.install(*args), DONE, "the install")
    once = m.snap("once")
    expect_same(before, once, ["user"], "the install changed the user's PATH")
    expect(s.install(*args), DONE, "the second install")
    twice = m.snap("twice")
    expect_same(before, twice, ["user"], "the second install changed the user's PATH")
    expect_same(once, twice, ["sys"], "the second install changed the system's PATH")
    s.uninstall(folder, "/S")
    after = m.snap("after")
    expect_same(before, after, ["user"], "the uninstall changed the user's PATH")
    expect_same(before, after, ["sys"], "after the uninstall")
    s.gone(after, folder, "all", {"tool.txt": b"the user's own\r\n"} if where else None)


# The folder deleted by hand, then an install: it goes on, with the folder
# once on PATH, and the uninstall leaves everything as before.
def case_deleted_by_hand(s):
    m = s.machine
    before = m.snap("before")
    expect(s.install("/S"), DONE, "the install")
    wine.shutil.rmtree(m.host(s.folder))
    expect(s.install("/S"), DONE, "the install after the folder was deleted by hand")
    again = m.snap("again")
    s.installed(again, s.folder, "all")
    path_is(again, "sys", appended(before.path("sys"), s.folder), "after the second install")
    s.uninstalled(before, s.folder, "all")


# A folder that cannot be one entry of PATH: installed, and PATH left as it
# was with the status 3; where it can be one, on PATH with 0. KIND is the
# PATH's type, or None where there is none yet; CONTEXT is all, or own for
# an install with /CurrentUser.
def case_odd_folder(s, where, kind, expected, context):
    m = s.machine
    key, part = (SYS, "sys") if context == "all" else (USR, "user")
    if kind is None:
        m.put(key, "Path", None)
    else:
        fresh = m.snap("fresh")
        m.put(key, "Path", kind, text(fresh.path(part)) if fresh.path(part) else "")
    before = m.snap("before")
    expect(s.install("/S", *context_args(context), f"/D={where}"), expected, f"the install to {where}")
    installed = m.snap("installed")
    s.installed(installed, where, context)
    if expected == PATH_LEFT:
        expect_same(before, installed, BOTH, f"the install to {where} changed PATH")
    else:
        path_is(installed, part, appended(before.path(part), where), f"after the install to {where}")
    s.uninstall(where, "/S", *context_args(context))
    after = m.snap("after")
    expect_same(before, after, BOTH, f"after the uninstall from {where}")
    s.gone(after, where, context)
    if expected == PATH_LEFT:
        s.recorded(installed, context, 0, 0)
    s.nothing_left()


# A system PATH that names the folder before the install: the install adds
# nothing, and the uninstall takes nothing away. EXTRA is the entries it
# names besides the new prefix's, <F> standing for the folder.
def case_named_before(s, extra):
    m = s.machine
    fresh = m.snap("fresh")
    m.put(SYS, "Path", REG_EXPAND_SZ, text(fresh.path("sys")) + extra.replace("<F>", s.folder))
    before = m.snap("before")
    expect(s.install("/S"), DONE, "the install")
    installed = m.snap("installed")
    expect_same(before, installed, ["sys"], "the install changed a PATH that named its folder")
    s.uninstall(s.folder, "/S")
    after = m.snap("after")
    expect_same(before, after, ["sys"], "the uninstall changed a PATH that named its folder before the install")
    s.gone(after, s.folder, "all")
    s.recorded(installed, "all", 0, 0)


# An empty PATH of KIND stays an empty value of that type after the
# uninstall; a PATH that is not there is made by the install and deleted by
# the uninstall.
def case_empty_path(s, kind):
    m = s.machine
    m.put(SYS, "Path", kind, "")
    before = m.snap("before")
    expect(s.install("/S"), DONE, "the install")
    installed = m.snap("installed")
    path_is(installed, "sys", appended(before.path("sys"), s.folder), "after the install")
    s.uninstall(s.folder, "/S")
    after = m.snap("after")
    expect_same(before, after, ["sys"], "after the uninstall")
    s.gone(after, s.folder, "all")
    s.recorded(installed, "all", 1, 1 if kind is None else 0)


# Installed to A, then to B: A is gone whole, PATH names B alone, and one
# uninstall leaves nothing anywhere.
def case_a_then_b(s):
    m = s.machine
    a, b = "C:\\A dir", "C:\\B dir"
    before = m.snap("before")
    expect(s.install("/S", f"/D={a}"), DONE, f"the install to {a}")
    expect(s.install("/S", f"/D={b}"), DONE, f"the install to {b}")
    snap_b = m.snap("b")
    if m.host(a).exists():
        fail(f"the install to {b} left {sorted(p.name for p in m.host(a).iterdir())} in {a}")
    s.installed(snap_b, b, "all")
    path_is(snap_b, "sys", appended(before.path("sys"), b), f"after the install to {b}")
    s.uninstalled(before, b, "all")


# /D=C:\, a drive's root, is the folder used, and goes on PATH as C:\.
def case_drive_root(s):
    m = s.machine
    before = m.snap("before")
    expect(s.install("/S", "/D=C:\\"), DONE, "the install to C:\\")
    installed = m.snap("installed")
    s.installed(installed, "C:", "all")
    path_is(installed, "sys", appended(before.path("sys"), "C:\\"), "after the install to C:\\")
    s.uninstall("C:", "/S")
    after = m.snap("after")
    expect_same(before, after, BOTH, "after the uninstall from C:\\")
    s.gone(after, "C:", "all")
    s.nothing_left()


# A /D that NSIS does not take as it stands, or a folder that cannot be made:
# the installer stops with 2, and nothing is installed or changed. Where a
# file of the user's stands in the way (FILE), it stays.
def case_not_used(s, arg, file=None):
    m = s.machine
    if file:
        m.host(file).write_text("the user's\n")
    before = m.snap("before")
    before_files = m.listing()
    expect(s.install("/S", arg), STOPPED, f"the install with {arg}")
    after_files = m.listing()
    after = m.snap("after")
    expect_same(before, after, BOTH, f"the install with {arg} changed PATH")
    no_entry(after)
    if after_files != before_files:
        fail(f"the install with {arg} left {sorted(set(after_files) - set(before_files))[:5]}")


# A folder that cannot be made, over an install: the install in place is
# left whole.
def case_not_used_over_install(s):
    m = s.machine
    m.host("C:\\afile").write_text("the user's\n")
    expect(s.install("/S"), DONE, "the install")
    one = m.snap("one")
    expect(s.install("/S", "/D=C:\\afile"), STOPPED, "the install to a file")
    two = m.snap("two")
    expect_same(one, two, list(one.raw) + list(two.raw), "the install to a file changed the install in place")
    s.installed(two, s.folder, "all")
    s.uninstall(s.folder, "/S")
    s.gone(m.snap("after"), s.folder, "all")


# A folder of the user's where a file of the install goes, over the install
# in its own folder (the user put a folder where README.md was): the
# installer stops with 2 and changes nothing, the install in place staying
# as it was, and its uninstall leaves the user's folder alone.
def case_file_unwritable(s):
    m = s.machine
    where = "C:\\X"
    before = m.snap("before")
    expect(s.install("/S", f"/D={where}"), DONE, "the install")
    (m.host(where) / "README.md").unlink()
    (m.host(where) / "README.md").mkdir()
    one = m.snap("one")
    expect(s.install("/S", f"/D={where}"), STOPPED, "the install with a folder where README.md goes")
    two = m.snap("two")
    expect_same(one, two, list(one.raw) + list(two.raw), "the stopped install changed the registry")
    if not (m.host(where) / "TULK.exe").is_file():
        fail("the stopped install took the install in place away")
    s.uninstall(where, "/S")
    after = m.snap("after")
    expect_same(before, after, BOTH, "after the uninstall")
    s.gone(after, where, "all", {"README.md": None})
    s.nothing_left()


# A PATH as long as those of developer machines and lab images, of LENGTH:
# the folder at its end, and then PATH as it was, byte for byte; or left as
# it was where it would pass 32767 characters, with the status 3.
def case_long_path(s, length, expected):
    m = s.machine
    path = long_path(length)
    assert len(path) == length, f"long_path {length} made {len(path)} characters"
    m.put(SYS, "Path", REG_EXPAND_SZ, path)
    before = m.snap("before")
    expect(s.install("/S"), expected, f"the install with a PATH of {length} characters")
    installed = m.snap("installed")
    if expected == DONE:
        path_is(installed, "sys", expand_sz(path + ";" + s.folder), f"a PATH of {length} characters after the install")
    else:
        expect_same(before, installed, ["sys"], f"the install changed a PATH of {length} characters")
    s.installed(installed, s.folder, "all")
    s.uninstall(s.folder, "/S")
    after = m.snap("after")
    expect_same(before, after, BOTH, f"a PATH of {length} characters after the uninstall")
    s.gone(after, s.folder, "all")


# The per-user install, with /CurrentUser: into the user's Documents, on the
# user's PATH alone (made where there was none), with the user's uninstall
# entry; then a second install over it, and the uninstall, which leaves the
# user's PATH as before. The system's PATH is never touched. (The user's
# PATH here has no ; at its end, which would make an empty entry before the
# folder.)
def case_per_user(s, kind=None, path=None):
    m = s.machine
    if kind is not None:
        m.put(USR, "Path", kind, path)
    before = m.snap("before")
    expect(s.install("/S", "/CurrentUser"), DONE, "the per-user install")
    installed = m.snap("installed")
    s.installed(installed, s.own_folder, "own")
    if installed.values(s.part("all")) is not None:
        fail("an uninstall entry of the other context (all)")
    path_is(installed, "user", appended(before.path("user"), s.own_folder), "the user's, after the per-user install")
    expect_same(before, installed, ["sys"], "the per-user install changed the system's PATH")
    if not s.tulk():
        fail("cmd /c TULK did not write the answer in a new session after the per-user install")
    expect(s.install("/S", "/CurrentUser"), DONE, "the second per-user install")
    twice = m.snap("twice")
    expect_same(installed, twice, BOTH, "the second per-user install")
    s.uninstall(s.own_folder, "/S", "/CurrentUser")
    after = m.snap("after")
    expect_same(before, after, ["user"], "the per-user uninstall")
    expect_same(before, after, ["sys"], "the per-user uninstall changed the system's PATH")
    s.gone(after, s.own_folder, "own")
    s.recorded(installed, "own", 1, 1 if kind is None else 0)
    s.nothing_left()


# An install for all users and one for the user side by side: each
# uninstall takes its own away and leaves the other whole.
def case_both_contexts(s):
    m = s.machine
    before = m.snap("before")
    expect(s.install("/S"), DONE, "the all-users install")
    all_ = m.snap("all")
    expect(s.install("/S", "/CurrentUser"), DONE, "the per-user install")
    both = m.snap("both")
    expect_same(all_, both, ["sys", s.part("all")], "the per-user install changed the all-users one")
    s.installed(both, s.own_folder, "own")
    s.uninstall(s.own_folder, "/S", "/CurrentUser")
    one = m.snap("one")
    expect_same(all_, one, list(all_.raw) + list(one.raw), "the per-user uninstall")
    s.installed(one, s.folder, "all")
    s.uninstall(s.folder, "/S")
    after = m.snap("after")
    expect_same(before, after, BOTH, "after both uninstalls")
    s.gone(after, s.folder, "all")
    s.gone(after, s.own_folder, "own")
    s.nothing_left()


# Installs for all users and for one user into one folder, WHERE or
# C:\shared, FIRST first: the other, into the folder by SPELLING where one
# is given, is refused, with nothing changed, since the two would share one
# set of files; the uninstall of the first then leaves nothing. LINK,
# NAME=TARGET, makes NAME (a drive, or a folder of C:) a link to TARGET
# before the second install.
def case_shared_folder(s, first, second, spelling="C:\\shared", where="C:\\shared", link=None):
    m = s.machine
    before = m.snap("before")
    expect(s.install("/S", *context_args(first), f"/D={where}"), DONE, f"the install ({first})")
    where = where.rstrip("\\")
    one = m.snap("one")
    if link:
        name, target = link.split("=")
        if len(name) == 2 and name[1] == ":":
            (m.prefix / "dosdevices" / name.lower()).symlink_to(m.host(target))
        else:
            m.host(name).symlink_to(m.host(target))
    expect(s.install("/S", *context_args(second), f"/D={spelling}"), STOPPED,
           f"the install ({second}) into the folder of the one for {first}, as {spelling}")
    two = m.snap("two")
    expect_same(one, two, list(one.raw) + list(two.raw), f"the refused install ({second}) changed the registry")
    s.installed(two, where, first)
    s.uninstall(where, "/S", *context_args(first))
    after = m.snap("after")
    expect_same(before, after, BOTH, "after the uninstall")
    s.gone(after, where, first)
    s.nothing_left()


# An install for all users, then its folder by another name that names the
# same folder, SPELLING, or with "short" its short name: HOW is reinstall
# (the same install, still recorded by its one name), per_user (refused,
# since the all-users install holds the folder) or uninstall (its
# uninstaller, started by that name, takes its record and PATH entry too).
def case_other_spelling(s, how, other):
    m = s.machine
    before = m.snap("before")
    expect(s.install("/S"), DONE, "the install")
    once = m.snap("once")
    if other == "short":
        other = m.short_name(s.folder)
    if not other or other == s.folder:
        fail(f"no other name for {s.folder}: {other}")
    if how == "reinstall":
        expect(s.install("/S", f"/D={other}"), DONE, f"the install into {other}")
        twice = m.snap("twice")
        expect_same(once, twice, ["sys", "user", s.part("all")], f"the install into {other}")
        s.uninstall(s.folder, "/S")
    elif how == "per_user":
        expect(s.install("/S", "/CurrentUser", f"/D={other}"), STOPPED, f"the per-user install into {other}")
        twice = m.snap("twice")
        expect_same(once, twice, list(once.raw) + list(twice.raw),
                    f"the refused per-user install into {other} changed the registry")
        s.installed(twice, s.folder, "all")
        s.uninstall(s.folder, "/S")
    else:
        s.uninstall(other, "/S")
    after = m.snap("after")
    expect_same(before, after, BOTH, "after the uninstall")
    s.gone(after, s.folder, "all")
    s.nothing_left()


# Installs for all users into ALL and for one user into OWN, folders whose
# names NSIS takes for the same (its == ignores case, and takes "ss" for
# "ß"): both are installed, each whole, and their uninstalls leave nothing.
def case_two_folders(s, all_folder, own_folder):
    m = s.machine
    before = m.snap("before")
    expect(s.install("/S", f"/D={all_folder}"), DONE, f"the install into {all_folder}")
    expect(s.install("/S", "/CurrentUser", f"/D={own_folder}"), DONE, f"the per-user install into {own_folder}")
    both = m.snap("both")
    s.installed(both, all_folder, "all")
    s.installed(both, own_folder, "own")
    s.both_uninstalled(before, all_folder, own_folder)


# A drive's root, C:, recorded as C:, is never read as C:'s current folder:
# with the programs in C:\ for one user, an install for all users started
# in C:\tools into C:\tools is no install into the other's folder; with them
# in C:\ for all users, the per-user uninstaller run in place from its own
# folder takes the per-user install, not the other.
def case_root_and_current_folder(s, how):
    m = s.machine
    wine.shutil.copy(s.installer, m.host("C:\\inst.exe"))
    before = m.snap("before")
    if how == "install":
        expect(s.install("/S", "/CurrentUser", "/D=C:\\"), DONE, "the per-user install to C:\\")
        m.host("C:\\tools").mkdir()
        expect(m.in_folder("C:\\tools", "C:\\inst.exe", "/S", "/D=C:\\tools"), DONE,
               "the all-users install into C:\\tools, started there")
        both = m.snap("both")
        s.installed(both, "C:\\tools", "all")
        s.installed(both, "C:", "own")
        s.uninstall("C:\\tools", "/S")
        s.uninstall("C:", "/S", "/CurrentUser")
        after = m.snap("after")
        # (C:\\tools was there before the install, and stays, empty)
        if list(m.host("C:\\tools").iterdir()):
            fail("the uninstall left files in C:\\tools")
        m.host("C:\\tools").rmdir()
        s.gone(after, "C:\\tools", "all")
        s.gone(after, "C:", "own")
    else:
        expect(s.install("/S", "/D=C:\\"), DONE, "the install to C:\\")
        all_ = m.snap("all")
        expect(s.install("/S", "/CurrentUser"), DONE, "the per-user install")
        expect(m.in_folder(s.own_folder, s.own_folder + "\\Uninstall.exe", "/S", f"_?={s.own_folder}"), DONE,
               "the per-user uninstaller in place")
        one = m.snap("one")
        expect_same(all_, one, list(all_.raw) + list(one.raw),
                    "the per-user uninstall in place did not leave just the all-users install")
        s.installed(one, "C:", "all")
        wine.shutil.rmtree(m.host(s.own_folder))
        s.uninstall("C:", "/S")
        after = m.snap("after")
        s.gone(after, "C:", "all")
    expect_same(before, after, BOTH, "after the uninstalls")
    s.nothing_left()


# A folder not made yet, written with the short name of a folder above it,
# is named by its long name: where the all-users install's folder was
# deleted by hand, a per-user install into it is refused all the same, and
# a folder whose long name has more than 200 characters stops the install.
def case_short_name_not_made(s, how):
    m = s.machine
    programs_folder, name = s.folder.rsplit("\\", 1)
    # (the short name of Program Files, as a folder in it shows it)
    short = m.short_name(programs_folder + "\\Common Files").rsplit("\\", 1)[0]
    if not short or short == programs_folder:
        fail(f"no short name for {programs_folder}: {short}")
    before = m.snap("before")
    if how == "deleted":
        expect(s.install("/S"), DONE, "the install")
        one = m.snap("one")
        wine.shutil.rmtree(m.host(s.folder))
        expect(s.install("/S", "/CurrentUser", f"/D={short}\\{name}"), STOPPED,
               f"the per-user install into {short}\\{name}, the all-users folder deleted by hand")
        two = m.snap("two")
        expect_same(one, two, list(one.raw) + list(two.raw), "the refused per-user install changed the registry")
        expect(s.install("/S"), DONE, "the all-users install again")
        s.uninstall(s.folder, "/S")
        after = m.snap("after")
        s.gone(after, s.folder, "all")
    else:
        long_name = "z" * (200 - len(short) - 1)
        expect(s.install("/S", f"/D={short}\\{long_name}"), STOPPED,
               f"the install into {short}\\{long_name}, whose long name has more than 200 characters")
        after = m.snap("after")
        no_entry(after)
        if m.host(programs_folder + "\\" + long_name).exists():
            fail("the refused install made its folder")
    expect_same(before, after, BOTH, "after the uninstall")
    s.nothing_left()


# Installed twice: the second install leaves PATH and the uninstall entry
# byte for byte as the first made them.
def case_install_twice(s):
    m = s.machine
    before = m.snap("before")
    expect(s.install("/S"), DONE, "the install")
    once = m.snap("once")
    expect(s.install("/S"), DONE, "the second install")
    twice = m.snap("twice")
    expect_same(once, twice, ["sys", "user", s.part("all")], "the second install")
    s.uninstalled(before, s.folder, "all")


# An upgrade from the installer of 1.0.0 that CPack's own script made, as
# users have it: the new install takes its place whole, its folder once on
# PATH, and one uninstall leaves nothing of either anywhere. With
# "without", the entry's StartMenu value, where that installer named its
# Start-menu folder, is gone first; with "shared", a per-user install into
# its folder is refused first, with nothing changed.
def case_upgrade_from_1_0_0(s, how=None):
    m = s.machine
    before = m.snap("before")
    expect(s.run_released("/S"), DONE, "the installer of 1.0.0")
    if not (m.host(s.folder) / "TULK.exe").is_file():
        fail("the installer of 1.0.0 installed nothing")
    if how == "without":
        m.put("HKEY_LOCAL_MACHINE\\" + wine.ENTRY, "StartMenu", None, view=s.view)
    elif how == "shared":
        old = m.snap("old")
        expect(s.install("/S", "/CurrentUser", f"/D={s.folder}"), STOPPED, "the per-user install into the folder of 1.0.0's")
        refused = m.snap("refused")
        expect_same(old, refused, list(old.raw) + list(refused.raw), "the refused per-user install changed the registry")
        for left in (s.own_folder, m.menus["own"]):
            if m.host(left).exists():
                fail("the refused per-user install left files")
    expect(s.install("/S"), DONE, "the upgrade from 1.0.0")
    upgraded = m.snap("upgraded")
    s.installed(upgraded, s.folder, "all")
    s.recorded(upgraded, "all", 1, 0)
    path_is(upgraded, "sys", appended(before.path("sys"), s.folder), "after the upgrade from 1.0.0")
    expect_same(before, upgraded, ["user"], "the upgrade from 1.0.0 changed the user's PATH")
    s.uninstalled(before, s.folder, "all")


# An upgrade: over an install that an earlier version recorded, the new one
# takes its place, with the folder once on PATH.
def case_upgrade(s):
    m = s.machine
    before = m.snap("before")
    expect(s.install("/S"), DONE, "the install")
    m.put("HKEY_LOCAL_MACHINE\\" + wine.ENTRY, "DisplayVersion", REG_SZ, "0.9.0", view=s.view)
    m.put("HKEY_LOCAL_MACHINE\\" + wine.ENTRY, "DisplayName", REG_SZ, wine.NAME + " 0.9.0", view=s.view)
    expect(s.install("/S"), DONE, "the upgrade")
    upgraded = m.snap("upgraded")
    s.installed(upgraded, s.folder, "all")
    path_is(upgraded, "sys", appended(before.path("sys"), s.folder), "after the upgrade")
    s.uninstalled(before, s.folder, "all")


# The user edits the system's PATH between install and uninstall: EDITED
# is what it becomes, of KIND, and AFTER what the uninstall leaves, <F>
# standing for the folder and <P> for the PATH before the install.
def case_user_edits(s, kind, edited, after_text):
    m = s.machine
    before = m.snap("before")
    path = text(before.path("sys"))
    expect(s.install("/S"), DONE, "the install")

    def filled(t):
        return t.replace("<F>", s.folder).replace("<P>", path)

    m.put(SYS, "Path", kind, filled(edited))
    s.uninstall(s.folder, "/S")
    after = m.snap("after")
    path_is(after, "sys", (kind, utf16(filled(after_text))), "after the user's edit and the uninstall")
    s.gone(after, s.folder, "all")


# Uninstalled twice: a copy of the uninstaller run again, with _?= naming
# the folder, or from where it lies, finds no uninstall entry naming its
# folder and changes nothing in the registry; run while the install is
# there, from elsewhere, it leaves the install whole.
def case_uninstall_twice(s):
    m = s.machine
    expect(s.install("/S"), DONE, "the install")
    copy = m.host("C:\\copy")
    copy.mkdir()
    wine.shutil.copy(m.host(s.folder) / "Uninstall.exe", copy)
    installed = m.snap("installed")
    expect(s.uninstall("C:\\copy", "/S"), DONE, "a copy of the uninstaller, run from elsewhere")
    copied = m.snap("copy")
    expect_same(installed, copied, list(installed.raw) + list(copied.raw),
                "a copy of the uninstaller, run from elsewhere, changed the registry")
    s.installed(copied, s.folder, "all")
    copy.mkdir(exist_ok=True)
    wine.shutil.copy(m.host(s.folder) / "Uninstall.exe", copy)
    s.uninstall(s.folder, "/S")
    once = m.snap("once")
    s.gone(once, s.folder, "all")
    status = m.run("C:\\copy\\Uninstall.exe", "/S", *f"_?={s.folder}".split())
    expect(status, DONE, "the uninstaller run again with _?=")
    twice = m.snap("twice")
    expect_same(once, twice, list(once.raw) + list(twice.raw), "the uninstaller run again changed the registry")


# A system PATH of KIND and TEXT gets the folder at its end, and then is as
# it was, byte for byte.
def case_kept_whole(s, kind, path):
    m = s.machine
    m.put(SYS, "Path", kind, path)
    before = m.snap("before")
    expect(s.install("/S"), DONE, "the install")
    installed = m.snap("installed")
    path_is(installed, "sys", (kind, utf16(path + ";" + s.folder)), "after the install")
    s.uninstall(s.folder, "/S")
    after = m.snap("after")
    expect_same(before, after, BOTH, "after the uninstall")


# A PATH that is no string is left as it was by both, the install exiting
# with the status 3, the programs installed all the same.
def case_not_a_string(s):
    m = s.machine
    m.put(SYS, "Path", REG_BINARY, NOT_A_STRING)
    before = m.snap("before")
    expect(s.install("/S"), PATH_LEFT, "the install with a PATH that is no string")
    installed = m.snap("installed")
    expect_same(before, installed, ["sys"], "the install changed a PATH that is no string")
    s.installed(installed, s.folder, "all")
    s.uninstall(s.folder, "/S")
    after = m.snap("after")
    expect_same(before, after, ["sys"], "the uninstall changed a PATH that is no string")
    s.gone(after, s.folder, "all")


# A PATH the uninstall cannot change (it became no string after the
# install): the uninstaller, run with _?= so that its status is its own,
# exits with 3 and leaves PATH as it is; the rest is uninstalled.
def case_uninstall_left(s):
    m = s.machine
    expect(s.install("/S"), DONE, "the install")
    m.put(SYS, "Path", REG_BINARY, NOT_A_STRING)
    before = m.snap("before")
    status = m.run(s.folder + "\\Uninstall.exe", "/S", *f"_?={s.folder}".split())
    expect(status, PATH_LEFT, "the uninstall with a PATH that is no string")
    after = m.snap("after")
    expect_same(before, after, ["sys"], "the uninstall changed a PATH that is no string")
    no_entry(after)
    if (m.host(s.folder) / "TULK.exe").exists():
        fail("the uninstall left TULK.exe")


# A file of the user's in the folder, put there after the install: the
# uninstall leaves it, and the folder that holds it.
def case_user_file(s):
    m = s.machine
    before = m.snap("before")
    expect(s.install("/S"), DONE, "the install")
    (m.host(s.folder) / "notes.txt").write_bytes(b"the user's\r\n")
    s.uninstall(s.folder, "/S")
    after = m.snap("after")
    expect_same(before, after, BOTH, "after the uninstall")
    s.gone(after, s.folder, "all", {"notes.txt": b"the user's\r\n"})


# A program of the install running (TULK on a long input) while the
# uninstall, or an install elsewhere, must remove its file: the rest is done, the
# file moved aside, to go at the next restart, with the status 4; once it
# has ended, an install and an uninstall leave nothing behind.
def case_program_in_use(s, during):
    m = s.machine
    before = m.snap("before")
    expect(s.install("/S"), DONE, "the install")
    work = m.host("C:\\work")
    work.mkdir()
    (work / "TULK.INP").write_bytes(b"200\n" + b"2147483647 " * 200)
    tulk = m.start("cmd", "/c", m.batch("tulk.bat", ["@cd /d C:\\work", f'@"{s.folder}\\TULK.exe"']))
    time.sleep(3)
    try:
        if tulk.poll() is not None:
            fail(f"TULK ended at once, with {tulk.returncode}")
        if during == "uninstall":
            expect(s.machine.run(s.folder + "\\Uninstall.exe", "/S"), RESTART, "the uninstall while TULK runs")
            if m.host(s.folder).exists():
                fail(f"the uninstall while TULK runs left {sorted(p.name for p in m.host(s.folder).iterdir())}")
            no_entry(m.snap("uninstalled"))
        else:
            # (into another folder: a file of the same bytes is not written again)
            expect(s.install("/S", "/D=C:\\elsewhere"), RESTART, "the install elsewhere while TULK runs")
            s.installed(m.snap("upgraded"), "C:\\elsewhere", "all")
            if m.host(s.folder).exists():
                fail(f"the install elsewhere while TULK runs left {s.folder}")
    finally:
        m.kill("TULK.exe")
        tulk.wait(timeout=wine.TIMEOUT)
        m.end_session()
    expect(s.install("/S"), DONE, "the install after TULK ended")
    s.uninstalled(before, s.folder, "all")
    wine.shutil.rmtree(work)
    m.host("C:\\tulk.bat").unlink()


# What the user did to an install by hand, HOW, before the next install and
# the uninstall: Uninstall.exe deleted (the install goes on and takes it
# back), README.md edited (the install stops with 2 naming it, the
# uninstall leaves it and its folder), the PATH entry respelled (the
# uninstall takes it off all the same), the folder made empty before the
# install (it stays, empty).
def case_by_hand(s, how):
    m = s.machine
    before = m.snap("before")
    if how == "empty_folder":
        m.host("C:\\mine").mkdir()
        expect(s.install("/S", "/D=C:\\mine"), DONE, "the install into an empty folder of the user's")
        s.uninstall("C:\\mine", "/S")
        if not m.host("C:\\mine").is_dir() or list(m.host("C:\\mine").iterdir()):
            fail("the user's empty folder did not stay, empty")
        m.host("C:\\mine").rmdir()
        s.gone(m.snap("after"), "C:\\mine", "all")
        return
    expect(s.install("/S"), DONE, "the install")
    at = m.host(s.folder)
    if how == "uninstaller_deleted":
        (at / "Uninstall.exe").unlink()
        expect(s.install("/S"), DONE, "the install after Uninstall.exe was deleted")
        s.installed(m.snap("again"), s.folder, "all")
    elif how == "readme_edited":
        (at / "README.md").write_bytes(b"my own notes\r\n")
        expect(s.install("/S"), STOPPED, "the install over an edited README.md")
        s.uninstall(s.folder, "/S")
        after = m.snap("after")
        expect_same(before, after, BOTH, "after the uninstall")
        s.gone(after, s.folder, "all", {"README.md": b"my own notes\r\n"})
        return
    elif how == "path_respelled":
        path = text(m.snap("installed").path("sys"))
        m.put(SYS, "Path", REG_EXPAND_SZ, path.replace(s.folder, s.folder.upper() + "\\"))
    s.uninstalled(before, s.folder, "all")


# where a stopped run says that it has stopped
STOP = "C:\\stopped"
# the ending of the name a file is written under before it is put in place
BESIDE = ".exercises-partial"


def shipped(arch):
    """The bytes of each file of the install but Uninstall.exe, by its name
    below the folder: those of the zip beside the installer."""
    package = wine.windows_build(arch) / f"{NAME}-{wine.VERSION}-windows-{arch}.zip"
    with zipfile.ZipFile(package) as z:
        return {name.split("/", 1)[1].replace("/", "\\"): z.read(name) for name in z.namelist()
                if not name.endswith("/")}


# An install stopped, as a power cut stops it, half way through writing
# NAME beside its name (see machine.h): THEN, the next install exits 0
# with every file whole and nothing left beside, or the uninstall exits 0
# and leaves nothing (and an uninstall after the install too); and the
# stop had left part of NAME beside it, no file of the install with part
# of its bytes under its own name.
def case_stopped_half_way(s, name, then):
    m = s.machine
    before = m.snap("before")
    marker = m.host(STOP)
    process = s.start("/S", env={"EXERCISES_STOP_AFTER": f"half:{name}", "EXERCISES_STOP_FILE": STOP})
    while not marker.exists() and process.poll() is None:
        time.sleep(0.02)
    if not marker.exists():
        fail(f"the install ended with {process.wait(timeout=wine.TIMEOUT)} before it wrote {name}")
    m.kill_all()
    process.wait(timeout=wine.TIMEOUT)
    marker.unlink()
    # (the installer's temporary folder stays, for Windows' disk cleanup)
    for temporary in m.host(f"C:\\users\\{m.user}\\Temp").glob("ns*.tmp"):
        wine.shutil.rmtree(temporary, ignore_errors=True)
    at = m.host(s.folder)
    bytes_of = shipped(s.arch)
    torn = [f for f in FILES if (at / f).is_file() and f in bytes_of and (at / f).read_bytes() != bytes_of[f]]
    left_by_stop = [f"part of {f} under its own name" for f in torn]
    if not m.host(s.folder + "\\" + name + BESIDE).is_file():
        left_by_stop.append(f"no {name}{BESIDE} but {sorted(p.name for p in at.iterdir())}")
    if m.snap("stopped").value(s.part("all"), "Incomplete") != dword(1):
        fail("the stopped install left no uninstall entry marked incomplete")
    if then == "install":
        expect(s.install("/S"), DONE, f"the install after one stopped half way through {name}")
        s.installed(m.snap("installed"), s.folder, "all")
        for f, content in bytes_of.items():
            if (at / f.replace("\\", "/")).read_bytes() != content:
                fail(f"the install after one stopped left {f} unlike the installer's")
        left = sorted(str(p.relative_to(at)) for p in at.rglob("*" + BESIDE))
        if left:
            fail(f"the install after one stopped left {left}")
        s.uninstalled(before, s.folder, "all")
    else:
        expect(s.uninstall(s.folder, "/S"), DONE, f"the uninstall after an install stopped half way through {name}")
        after = m.snap("after")
        expect_same(before, after, BOTH, "after the uninstall")
        s.gone(after, s.folder, "all")
        s.nothing_left()
    if left_by_stop:
        fail(f"the stopped install left {'; '.join(left_by_stop)}")


# NAME, FUNCTION, ARGUMENTS
ROWS = [
    ("course", case_course),
    ("user_path_sz", case_user_path, REG_SZ, "C:\\Tools\\bin;D:\\x;", "C:\\Tools"),
    ("user_path_expand_sz", case_user_path, REG_EXPAND_SZ, "%USERPROFILE%\\bin;c:\\program files\\exercises\\BIN;D:\\y"),
    ("deleted_by_hand", case_deleted_by_hand),
    ("semicolon", case_odd_folder, "C:\\a;b\\ex", REG_EXPAND_SZ, PATH_LEFT, "all"),
    ("semicolon_sz", case_odd_folder, "C:\\a;b\\ex", REG_SZ, PATH_LEFT, "all"),
    ("percent", case_odd_folder, "C:\\100%\\ex", REG_EXPAND_SZ, PATH_LEFT, "all"),
    ("percent_sz", case_odd_folder, "C:\\100%\\ex", REG_SZ, DONE, "all"),
    ("percent_per_user", case_odd_folder, "C:\\100%\\ex", None, PATH_LEFT, "own"),
    ("non_ascii_folder", case_odd_folder, "C:\\Übungen für alle\\ex", REG_EXPAND_SZ, DONE, "all"),
    ("non_ascii_path", case_kept_whole, REG_EXPAND_SZ,
     "%SystemRoot%\\system32;C:\\Übungen;D:\\数据\\bin;;C:\\Program Files\\exercises\\bin;"),
    ("sz_path", case_kept_whole, REG_SZ, "C:\\Windows\\system32;%NOT_EXPANDED%\\bin;"),
    ("named_before", case_named_before, ";<F>"),
    ("named_twice", case_named_before, ";<F>;C:\\Tools;<F>"),
    ("empty_path_expand_sz", case_empty_path, REG_EXPAND_SZ),
    ("empty_path_sz", case_empty_path, REG_SZ),
    ("no_path", case_empty_path, None),
    ("a_then_b", case_a_then_b),
    ("drive_root", case_drive_root),
    ("relative", case_not_used, "/D=relative\\ex"),
    ("bare_name", case_not_used, "/D=ex"),
    ("lower_case_d", case_not_used, "/d=C:\\ex"),
    ("quoted", case_not_used, Quoted("/D=C:\\A dir")),
    ("empty", case_not_used, "/D="),
    ("no_such_drive", case_not_used, "/D=Q:\\ex"),
    ("a_file", case_not_used, "/D=C:\\afile", "C:\\afile"),
    ("slash", case_not_used, "/D=C:\\Program Files/ex"),
    ("folder_of_201", case_not_used, "/D=C:\\" + "f" * 198),
    ("folder_of_200", case_odd_folder, "C:\\" + "f" * 197, REG_EXPAND_SZ, DONE, "all"),
    ("not_used_over_install", case_not_used_over_install),
    ("file_unwritable", case_file_unwritable),
] + [(f"path_{n}", case_long_path, n, DONE) for n in (1023, 1024, 2047, 2048, 8191, 8192, 30000, 32740)] + [
    (f"path_{n}", case_long_path, n, PATH_LEFT) for n in (32741, 32767, 40000)] + [
    ("per_user", case_per_user),
    ("per_user_with_path", case_per_user, REG_SZ, "C:\\Tools"),
    ("both_contexts", case_both_contexts),
    ("shared_folder_all_first", case_shared_folder, "all", "own"),
    ("shared_folder_own_first", case_shared_folder, "own", "all"),
    ("shared_folder_own_first_dot", case_shared_folder, "own", "all", "C:\\.\\shared"),
    ("shared_folder_all_first_dot_dot", case_shared_folder, "all", "own", "C:\\x\\..\\shared"),
    ("shared_folder_all_first_doubled", case_shared_folder, "all", "own", "C:\\\\shared"),
    ("shared_folder_all_first_dot_at_end", case_shared_folder, "all", "own", "C:\\shared."),
    ("shared_folder_all_first_long_form", case_shared_folder, "all", "own", "\\\\?\\C:\\shared"),
    ("shared_folder_own_first_root", case_shared_folder, "own", "all", "\\\\?\\C:\\", "C:\\"),
    ("shared_folder_all_first_drive", case_shared_folder, "all", "own", "X:\\shared", "C:\\shared", "X:=C:\\"),
    ("shared_folder_all_first_link", case_shared_folder, "all", "own", "C:\\link", "C:\\shared",
     "C:\\link=C:\\shared"),
    ("two_folders_sharp_s", case_two_folders, "C:\\strasse", "C:\\straße"),
    ("short_name_reinstall", case_other_spelling, "reinstall", "short"),
    ("short_name_per_user", case_other_spelling, "per_user", "short"),
    ("short_name_uninstall", case_other_spelling, "uninstall", "short"),
    ("dot_reinstall", case_other_spelling, "reinstall", "<folder with dot>"),
    ("dot_uninstall", case_other_spelling, "uninstall", "<folder with dot>"),
    ("upper_case_uninstall", case_other_spelling, "uninstall", "<folder in upper case>"),
    ("short_name_not_made_deleted", case_short_name_not_made, "deleted"),
    ("short_name_not_made_long", case_short_name_not_made, "long"),
    ("root_and_current_folder_install", case_root_and_current_folder, "install"),
    ("root_and_current_folder_uninstall", case_root_and_current_folder, "uninstall"),
    ("install_twice", case_install_twice),
    ("upgrade", case_upgrade),
    ("upgrade_from_1_0_0", case_upgrade_from_1_0_0),
    ("upgrade_from_1_0_0_without_its_menu_name", case_upgrade_from_1_0_0, "without"),
    ("upgrade_from_1_0_0_shared_folder", case_upgrade_from_1_0_0, "shared"),
    ("edit_appended", case_user_edits, REG_EXPAND_SZ, "<P>;<F>;C:\\New", "<P>;C:\\New"),
    ("edit_taken_off", case_user_edits, REG_EXPAND_SZ, "<P>", "<P>"),
    ("edit_moved_first", case_user_edits, REG_EXPAND_SZ, "<F>;<P>", "<P>"),
    ("edit_made_sz", case_user_edits, REG_SZ, "<P>;<F>", "<P>"),
    ("edit_second_copy", case_user_edits, REG_EXPAND_SZ, "<P>;<F>;C:\\New;<F>", "<P>;<F>;C:\\New"),
    ("uninstall_twice", case_uninstall_twice),
    ("not_a_string", case_not_a_string),
    ("uninstall_left", case_uninstall_left),
    ("user_file", case_user_file),
    ("program_in_use_uninstall", case_program_in_use, "uninstall"),
    ("program_in_use_upgrade", case_program_in_use, "upgrade"),
    ("uninstaller_deleted", case_by_hand, "uninstaller_deleted"),
    ("readme_edited", case_by_hand, "readme_edited"),
    ("path_respelled", case_by_hand, "path_respelled"),
    ("empty_folder", case_by_hand, "empty_folder"),
    ("stopped_half_way_install", case_stopped_half_way, "velmo.html", "install"),
    ("stopped_half_way_uninstall", case_stopped_half_way, "velmo.html", "uninstall"),
    ("stopped_half_way_below_uninstall", case_stopped_half_way, "docs\\judges.md", "uninstall"),
    ("stopped_half_way_uninstaller", case_stopped_half_way, "Uninstall.exe", "install"),
]


def spelled(s, arg):
    """The default folder spelled another way, for the rows that say so."""
    if arg == "<folder with dot>":
        parent, name = s.folder.rsplit("\\", 1)
        return f"{parent}\\.\\{name}"
    if arg == "<folder in upper case>":
        return s.folder.upper()
    return arg


@pytest.mark.parametrize("row", ROWS, ids=[row[0] for row in ROWS])
def test_case(setup, row):
    _, case, *args = row
    case(setup, *[spelled(setup, a) for a in args])
