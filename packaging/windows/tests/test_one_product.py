"""One product on the machine, whatever runs and in whatever order: one run
of the installer or the uninstaller at a time, in either width; one install
for each context across both widths and both registry views, the
installers of 1.0.0 included; a file of the user's never written over; and
the uninstall entry that Settings shows.
"""

import os
import signal
import time

import pytest

import wine
from installers import BOTH, DONE, STOPPED, Setup, context_args, expect, expect_same, fail, no_entry, path_is
from wine import appended

OTHER = {"x64": "x86", "x86": "x64"}


def everything(a, b):
    return sorted(set(a.raw) | set(b.raw))


def frozen_when(setup, where, *args):
    """The installer started with ARGS and stopped (SIGSTOP) as soon as the
    folder WHERE appears, which it makes once it has begun: it holds
    whatever it holds until it is let go (SIGCONT)."""
    host = setup.machine.host(where)
    process = setup.start(*args)
    deadline = time.monotonic() + wine.TIMEOUT
    while not host.exists():
        if process.poll() is not None:
            fail(f"the installer ended with {process.returncode} before it made {where}")
        if time.monotonic() > deadline:
            fail(f"the installer did not make {where}")
        time.sleep(0.02)
    os.kill(process.pid, signal.SIGSTOP)
    return process


def let_go(process):
    os.kill(process.pid, signal.SIGCONT)
    return process.wait(timeout=wine.TIMEOUT)


# --- one run at a time ---------------------------------------------------------

# An installer runs; another, of the width SECOND, started meanwhile for the
# other context or another folder, stops with 2 and changes nothing; the
# first then ends as if alone.
@pytest.mark.parametrize("second", ["same", "other"])
def test_second_installer_stops(machine64, work, arch, second):
    first = Setup(machine64, arch, work)
    other = Setup(machine64, arch if second == "same" else OTHER[arch], work)
    m = machine64
    before = m.snap("before")
    running = frozen_when(first, first.folder, "/S")
    try:
        during = m.snap("during")
        status = other.install("/S", "/CurrentUser", "/D=C:\\b")
        after_second = m.snap("after_second")
        if m.host("C:\\b").exists():
            fail("the second installer made its folder")
    finally:
        first_status = let_go(running)
    expect(status, STOPPED, f"the {other.arch} installer started while the {arch} one ran")
    expect_same(during, after_second, everything(during, after_second), "the second installer changed the registry")
    expect(first_status, DONE, "the first installer, let go")
    installed = m.snap("installed")
    first.installed(installed, first.folder, "all")
    path_is(installed, "sys", appended(before.path("sys"), first.folder), "after the first install")
    first.uninstalled(before, first.folder, "all")


# An uninstaller started while an installer runs stops with 2, leaving its
# install whole.
def test_uninstaller_stops_while_installing(setup):
    s, m = setup, setup.machine
    before = m.snap("before")
    expect(s.install("/S"), DONE, "the all-users install")
    installed = m.snap("installed")
    running = frozen_when(s, s.own_folder, "/S", "/CurrentUser")
    try:
        status = m.run(s.folder + "\\Uninstall.exe", "/S", *f"_?={s.folder}".split())
        during = m.snap("during")
    finally:
        per_user = let_go(running)
    expect(status, STOPPED, "the uninstaller started while an installer ran")
    expect_same(installed, during, ["sys", s.part("all")], "the stopped uninstaller changed the registry")
    s.installed(during, s.folder, "all")
    expect(per_user, DONE, "the per-user install, let go")
    s.both_uninstalled(before)


# Installers started at once, as a double click twice or a deployment
# script run twice does, into FOLDERS: each stops with 2 or installs, at
# least one installs, and what is left is one install, whole, recorded as
# it is, which one uninstall takes away.
@pytest.mark.parametrize("folders", [("default", "default"), ("C:\\a", "C:\\b"), ("C:\\a", "C:\\b", "C:\\c")],
                         ids=["twice", "two_folders", "three"])
def test_started_at_once(setup, folders):
    s, m = setup, setup.machine
    before = m.snap("before")
    runs = [s.start("/S", *(() if f == "default" else (f"/D={f}",))) for f in folders]
    statuses = [r.wait(timeout=wine.TIMEOUT) for r in runs]
    m.end_session()
    if not set(statuses) <= {DONE, STOPPED} or DONE not in statuses:
        fail(f"installers started at once exited with {statuses}")
    snap = m.snap("installed")
    if len(snap.entries()) != 1:
        fail(f"installers started at once left entries in {snap.entries()}")
    where = wine.text(snap.value(s.part("all"), "InstallLocation"))
    s.installed(snap, where, "all")
    s.recorded(snap, "all", 1, 0)
    path_is(snap, "sys", appended(before.path("sys"), where), "after installers started at once")
    for f in folders:
        f = s.folder if f == "default" else f
        if f != where and m.host(f).exists():
            fail(f"installers started at once left {f}, which no entry names")
    s.uninstalled(before, where, "all")


# A script's uninstall, with /S, and install, right after it: the
# uninstaller runs to its end, so the install that follows finds nothing
# of it, and installs.
def test_uninstall_then_install(setup):
    s, m = setup, setup.machine
    before = m.snap("before")
    expect(s.install("/S"), DONE, "the install")
    expect(m.run(s.folder + "\\Uninstall.exe", "/S"), DONE, "the uninstaller")
    if m.host(s.folder).exists():
        fail(f"the uninstaller ended before the uninstall: {sorted(p.name for p in m.host(s.folder).iterdir())}")
    expect(s.install("/S"), DONE, "the install right after the uninstaller")
    snap = m.snap("installed")
    s.installed(snap, s.folder, "all")
    path_is(snap, "sys", appended(before.path("sys"), s.folder), "after the uninstall and the install")
    s.uninstalled(before, s.folder, "all")


# --- one product across widths -----------------------------------------------

# The installer of one width over an install by the other, for CONTEXT:
# the earlier install goes whole, its entry in whichever view it is, and
# one entry, the new one's, is left, with the new folder alone on PATH.
@pytest.mark.parametrize("context", ["all", "own"])
def test_other_width_replaced(machine64, work, arch, context):
    m = machine64
    first, second = Setup(m, OTHER[arch], work), Setup(m, arch, work)
    args = ("/S",) if context == "all" else ("/S", "/CurrentUser", "/D=C:\\mine " + OTHER[arch])
    first_folder = first.folder if context == "all" else "C:\\mine " + OTHER[arch]
    before = m.snap("before")
    expect(first.install(*args), DONE, f"the {first.arch} install")
    second_args = ("/S",) if context == "all" else ("/S", "/CurrentUser")
    second_folder = second.folder if context == "all" else second.own_folder
    expect(second.install(*second_args), DONE, f"the {second.arch} install over it")
    snap = m.snap("replaced")
    if m.host(first_folder).exists():
        fail(f"the {second.arch} install left {sorted(p.name for p in m.host(first_folder).iterdir())} "
             f"in {first_folder}")
    second.installed(snap, second_folder, context)
    if snap.entries() != [second.part(context)]:
        fail(f"entries in {snap.entries()}, not in {second.part(context)} alone")
    part = "sys" if context == "all" else "user"
    path_is(snap, part, appended(before.path(part), second_folder), f"after the {second.arch} install")
    second.uninstalled(before, second_folder, context)


# A folder that the other kind of install of the other width holds is
# refused, with nothing changed; FIRST is the context that holds it.
@pytest.mark.parametrize("first", ["all", "own"])
def test_other_width_refused(machine64, work, arch, first):
    m = machine64
    holder, refused = Setup(m, OTHER[arch], work), Setup(m, arch, work)
    where = holder.folder if first == "all" else "C:\\shared"
    holder_args = ("/S",) if first == "all" else ("/S", "/CurrentUser", f"/D={where}")
    refused_args = ("/S", "/CurrentUser", f"/D={where}") if first == "all" else ("/S", f"/D={where}")
    before = m.snap("before")
    expect(holder.install(*holder_args), DONE, f"the {holder.arch} install ({first})")
    one = m.snap("one")
    expect(refused.install(*refused_args), STOPPED, f"the {refused.arch} install into the folder of the other kind")
    two = m.snap("two")
    expect_same(one, two, everything(one, two), "the refused install changed the registry")
    holder.installed(two, where, first)
    holder.uninstall(where, *holder_args[:-1] if first == "own" else holder_args)
    after = m.snap("after")
    expect_same(before, after, BOTH, "after the uninstall")
    holder.gone(after, where, first)
    holder.nothing_left()


# The installer of 1.0.0 of WIDTH, then this width's: the old install goes
# whole, its key and its entry in whichever view they are, its folder and
# its PATH entry.
@pytest.mark.parametrize("width", ["same", "other"])
def test_released_replaced(machine64, work, arch, width):
    m = machine64
    old, new = Setup(m, arch if width == "same" else OTHER[arch], work), Setup(m, arch, work)
    before = m.snap("before")
    expect(old.run_released("/S"), DONE, f"the {old.arch} installer of 1.0.0")
    if not (m.host(old.folder) / "TULK.exe").is_file():
        fail("the installer of 1.0.0 installed nothing")
    expect(new.install("/S"), DONE, f"the {new.arch} install over 1.0.0's")
    snap = m.snap("upgraded")
    if old.folder != new.folder and m.host(old.folder).exists():
        fail(f"the install left {old.folder} of 1.0.0")
    new.installed(snap, new.folder, "all")
    if snap.entries() != [new.part("all")] or any(p.startswith("stock") for p in snap.raw):
        fail(f"keys left: {sorted(snap.raw)}")
    path_is(snap, "sys", appended(before.path("sys"), new.folder), "after the upgrade from 1.0.0")
    new.uninstalled(before, new.folder, "all")


# The x86 installer on 64-bit Windows: into the folder of 32-bit programs,
# with its entry in the 32-bit view.
def test_x86_on_64_bit(machine64, work):
    s = Setup(machine64, "x86", work)
    assert s.folder == "C:\\Program Files (x86)\\" + wine.NAME
    m = machine64
    before = m.snap("before")
    expect(s.install("/S"), DONE, "the x86 install on 64-bit Windows")
    snap = m.snap("installed")
    s.installed(snap, s.folder, "all")
    s.uninstalled(before, s.folder, "all")


# The x86 installer on 64-bit Windows into a folder below System32, which
# WOW64 would show it as SysWOW64: it stops with 2 and changes nothing.
def test_x86_into_system32(machine64, work):
    s, m = Setup(machine64, "x86", work), machine64
    before = m.snap("before")
    listing = m.listing()
    expect(s.install("/S", "/D=C:\\Windows\\System32\\exercises"), STOPPED, "the x86 install into System32")
    after = m.snap("after")
    expect_same(before, after, everything(before, after), "the stopped install changed the registry")
    if m.listing() != listing:
        fail(f"the stopped install changed the files: {sorted(set(m.listing()) ^ set(listing))[:5]}")
    if m.host("C:\\Windows\\SysWOW64\\exercises").exists():
        fail("the stopped install made a folder in SysWOW64")


# The x64 installer on a 32-bit Windows, whose programs and helper cannot
# run there: it stops with 2 and changes nothing.
def test_x64_on_32_bit(machine32, work):
    s, m = Setup(machine32, "x64", work), machine32
    before = m.snap("before")
    listing = m.listing()
    expect(s.install("/S"), STOPPED, "the x64 installer on 32-bit Windows")
    after = m.snap("after")
    expect_same(before, after, everything(before, after), "the stopped install changed the registry")
    if m.listing() != listing:
        fail(f"the stopped install changed the files: {sorted(set(m.listing()) ^ set(listing))[:5]}")


# --- the user's files ----------------------------------------------------------

# A folder holding files of the user's under the names the install would
# write (FILES), for CONTEXT, over an install in the default folder where
# OVER: the install stops with 2, names nothing new anywhere, and every
# file of the user's is as it was; the earlier install stays whole.
@pytest.mark.parametrize("files,context,over", [
    (("README.md", "LICENSE"), "all", False),
    (("README.md", "LICENSE"), "own", False),
    (("TULK.exe",), "all", True),
    (("Uninstall.exe",), "all", False),
    (("README.md/",), "all", True),
], ids=["documents", "documents_per_user", "program_over_install", "uninstaller", "file_in_the_way"])
def test_user_files_kept(setup, files, context, over):
    s, m = setup, setup.machine
    where = "C:\\homework"
    args = ("/S", *context_args(context), f"/D={where}")
    before_install = m.snap("before_install")
    if over:
        expect(s.install("/S"), DONE, "the install in the default folder")
    m.host(where).mkdir()
    contents = {}
    for name in files:
        if name.endswith("/"):
            (m.host(where) / name[:-1]).mkdir()
        else:
            contents[name] = f"the user's own {name}\n".encode()
            (m.host(where) / name).write_bytes(contents[name])
    before = m.snap("before")
    listing = m.listing()
    expect(s.install(*args), STOPPED, f"the install into {where}, which holds the user's {files}")
    after = m.snap("after")
    expect_same(before, after, everything(before, after), "the stopped install changed the registry")
    if m.listing() != listing:
        fail(f"the stopped install changed the files: {sorted(set(m.listing()) ^ set(listing))[:5]}")
    for name, content in contents.items():
        if (m.host(where) / name).read_bytes() != content:
            fail(f"the user's {name} was written over")
    if over:
        s.installed(after, s.folder, "all")
        s.uninstall(s.folder, "/S")
        gone = m.snap("gone")
        expect_same(before_install, gone, BOTH, "after the uninstall")
        s.gone(gone, s.folder, "all")
    else:
        no_entry(after)


# The default folder made by the user before any install, holding a file
# of theirs under an install's name: refused the same.
def test_user_file_in_default_folder(setup):
    s, m = setup, setup.machine
    m.host(s.folder).mkdir(parents=True)
    (m.host(s.folder) / "LICENSE").write_bytes(b"mine\n")
    before = m.snap("before")
    expect(s.install("/S"), STOPPED, "the install into a default folder holding the user's LICENSE")
    after = m.snap("after")
    expect_same(before, after, everything(before, after), "the stopped install changed the registry")
    if (m.host(s.folder) / "LICENSE").read_bytes() != b"mine\n":
        fail("the user's LICENSE was written over")
    if sorted(p.name for p in m.host(s.folder).iterdir()) != ["LICENSE"]:
        fail("the stopped install wrote into the folder")


# An install in C:\\homework, its folder deleted by hand and made again by
# the user for files of theirs under the install's names: an install
# elsewhere, which removes the recorded install, leaves the folder and every
# file in it as the user wrote them; one into that folder stops with 2, as
# into any folder of the user's.
@pytest.mark.parametrize("into", ["elsewhere", "the_same_folder"])
def test_folder_made_again(setup, into):
    s, m = setup, setup.machine
    where = "C:\\homework"
    before = m.snap("before")
    expect(s.install("/S", f"/D={where}"), DONE, f"the install into {where}")
    host = m.host(where)
    wine.shutil.rmtree(host)
    host.mkdir()
    mine = {"README.md": b"my notes\r\n", "TULK.exe": b"my own TULK\r\n", "notes.txt": b"more notes\r\n"}
    for name, content in mine.items():
        (host / name).write_bytes(content)
    if into == "elsewhere":
        expect(s.install("/S"), DONE, "the install into the default folder")
        snap = m.snap("installed")
        s.installed(snap, s.folder, "all")
        path_is(snap, "sys", appended(before.path("sys"), s.folder), "after the install elsewhere")
    else:
        made = m.snap("made_again")
        expect(s.install("/S", f"/D={where}"), STOPPED, f"the install into {where}, made again by the user")
        after = m.snap("after")
        expect_same(made, after, everything(made, after), "the stopped install changed the registry")
    if sorted(p.name for p in host.iterdir()) != sorted(mine):
        fail(f"{where} holds {sorted(p.name for p in host.iterdir())}, not the user's {sorted(mine)}")
    for name, content in mine.items():
        if (host / name).read_bytes() != content:
            fail(f"the user's {name} was written over")

