"""Generated sequences of what users and administrators do, each of six
steps or more, with the invariants checked after every step. A sequence is
a list of (operation, number): the operation, and a number that picks its
folder or its point; the width and the context of each step follow from its
place, so that every sequence has both widths and both contexts.

The operations: an install into the default folder, a shared one, an odd
one or one holding the user's README.md; two installers at once; an
uninstall by the entry's UninstallString, as Settings runs it, or with
_?=; a script's uninstall and install one right after the other; an
install that overlaps an uninstall (the install held still while the
uninstaller starts); a run stopped right after its change of PATH, after
its first change of a kind, or after a given number of its changes, as a
power cut stops it (the helper waits there, see machine.h, and the test
ends every process of the prefix); a program of the install running, and
ended; Uninstall.exe deleted, README.md edited, the PATH entry respelled, the
folder deleted by hand and made again for files of the user's, PATH edited
by the user, and the installer of 1.0.0. An operation on the install, where
the context holds none, installs first.

A drawn sequence (sequences(), below) begins with an install of each width
for all users, and holds each of the steps that try the order of runs and
the user's files once: two installers at once, an overlap, a script's
uninstall and install, a stopped run and an install into the user's folder.

After every step:

- at most one install is recorded for each context, across both views,
  once the runs since a stop have ended;
- each complete record's files are there, byte for byte as it says, and
  its uninstaller too, but where the user changed them;
- the Start menu's links open files that are there;
- each PATH holds the user's entries in their order, and the folders that
  recorded installs added, once each;
- a file of the install's in a folder that no record names is a fault;
- the user's files are as the user wrote them;
- a status 0 means what it promises.

At the end one install and one uninstall for each context that holds an
install must leave the machine as before the first step, but for the user's
files. The profiles (below) bound the sequences; CONTRIBUTING.md and
packaging/windows/README.md say how to run more.
"""

import hashlib
import os
import random
import signal
import time

import pytest
from hypothesis import HealthCheck, Phase, given, seed, settings
from hypothesis import strategies as st

import wine
from installers import BOTH, DONE, FILES, PATH_LEFT, RESTART, STOPPED, Setup, fail, nothing_left

# The drawn sequences are shared out to tests that run side by side, as
# many as .ci/installers runs at once, each drawing max_examples of them.
SHARDS = 6
# CI's: two sequences a shard, beside the explicit ones, seeded in
# pytest.ini, not shrunk (each step costs seconds under Wine)
settings.register_profile("ci", max_examples=2, deadline=None, database=None,
                          phases=[Phase.explicit, Phase.generate], suppress_health_check=list(HealthCheck))
# more of them, shrunk to the shortest sequence that fails
settings.register_profile("more", max_examples=10, deadline=None, database=None,
                          suppress_health_check=list(HealthCheck))
settings.load_profile(os.environ.get("HYPOTHESIS_PROFILE", "ci"))

USER_ENTRY = "C:\\Users' tools"
HOMEWORK = "C:\\homework"
FOLDERS = ["default", "C:\\shared", "C:\\Übungen für alle", "C:\\a;b", HOMEWORK]
PARTS = {"all": "sys", "own": "user"}
ARCHES = ["x64", "x86"]
CONTEXTS = ["all", "own"]
OPERATIONS = ["install", "two_at_once", "uninstall", "in_place", "script", "overlap", "stopped", "running",
              "ended", "uninstaller_deleted", "edited", "respelled", "deleted_by_hand", "made_again", "edit_path",
              "released"]
STOP = "C:\\stopped"
# Where a stopped run stops, but after its change of PATH: right after its
# first change of a kind, as machine.h names them, or after a number of its
# changes (an install of the programs makes some two dozen, and so does an
# uninstall)
POINTS = ["write_record", "copy", "make_links", "remove", "remove_from_path", "delete_record", 2, 9, 16, 22]


def folded(folder):
    """A folder's name as Windows compares it, but for a "\\" at its end."""
    return folder.lower().rstrip("\\")


def place(i):
    """The width and context of the step at place I."""
    return ARCHES[i % 2], CONTEXTS[(i // 2) % 2]


def hashes(files):
    return {name: hashlib.sha256(data).hexdigest() for name, data in files.items()}


class Sequence:
    """The machine, and what the test knows of it: for each context the
    folder of the install recorded (or None), whether the user deleted or
    changed what it holds, and whether a run of it was stopped since its
    last whole run; each PATH's entries of the user's; and the user's
    files."""

    def __init__(self, work, folder):
        self.work = work
        self.machine = m = wine.Machine(work / "win64", folder, 64, work / "home")
        self.setups = {arch: Setup(m, arch, work) for arch in ARCHES}
        self.recorded = {"all": None, "own": None}
        self.damaged = {"all": False, "own": False}
        self.stock = {"all": False, "own": False}
        self.cut = {"all": False, "own": False}
        self.first = m.snap("first")
        self.users_path = {"sys": wine.text(self.first.path("sys")).split(";"), "user": []}
        self.user_files = {}
        self.listing = set(m.listing())
        self.tulk = None
        self.done = []
        folder_ = m.host(HOMEWORK)
        folder_.mkdir()
        (folder_ / "README.md").write_bytes(b"my notes\r\n")
        self.user_files[HOMEWORK + "\\README.md"] = b"my notes\r\n"
        # the hashes of the TULK.exe that an installer of either width writes,
        # as the zip beside it holds it
        self.ours = set()
        for arch in ARCHES:
            for package in wine.windows_build(arch).glob(f"*-windows-{arch}.zip"):
                with wine.zipfile.ZipFile(package) as z:
                    for name in z.namelist():
                        if name.endswith("/TULK.exe"):
                            self.ours.add(hashlib.sha256(z.read(name)).hexdigest())

    # --- helpers -------------------------------------------------------------

    def folder_of(self, arch, context, folder):
        if folder == "default":
            s = self.setups[arch]
            return s.folder if context == "all" else s.own_folder
        return folder

    def args_of(self, context, folder):
        return ["/S"] + (["/CurrentUser"] if context == "own" else []) + ([f"/D={folder}"] if folder != "default" else [])

    def entry(self, snap, context):
        parts = [p for p in snap.entries() if (p == "own") == (context == "own")]
        return (parts[0], snap.values(parts[0])) if parts else (None, None)

    def resync(self, context):
        """The record of CONTEXT as the registry holds it, after a run."""
        snap = self.machine.snap("step")
        _, values = self.entry(snap, context)
        stock = [snap.values(p) for p in snap.raw if p.startswith("stock") and (p == "stock_own") == (context == "own")]
        self.stock[context] = False
        if values is not None and "installlocation" in values:
            self.recorded[context] = wine.text(values["installlocation"])
        elif stock and stock[0] and "@" in stock[0]:
            # the installer of 1.0.0's, which its key records
            self.recorded[context] = wine.text(stock[0]["@"])
            self.stock[context] = True
        else:
            self.recorded[context] = None

    def whole(self, context, status, what):
        """After a whole run for CONTEXT that ended with STATUS."""
        if status not in (DONE, PATH_LEFT, RESTART, STOPPED):
            fail(f"{what} exited with {status}")
        if status != STOPPED:
            self.cut[context] = False
            self.damaged[context] = False
        self.resync(context)

    def holds_users_readme(self, where):
        return (where + "\\README.md").lower() in {path.lower() for path in self.user_files}

    def free(self, arch, context):
        """Of the first three FOLDERS, those an install for CONTEXT may take:
        not the other context's, not holding the user's README.md, not
        damaged by the user."""
        other = self.recorded["own" if context == "all" else "all"]
        return [f for f in FOLDERS[:3] for where in [self.folder_of(arch, context, f).lower()]
                if not self.holds_users_readme(self.folder_of(arch, context, f)) and (other or "").lower() != where
                and not (self.damaged[context] and where == (self.recorded[context] or "").lower())]

    # --- the operations ------------------------------------------------------------

    def install(self, arch, context, n):
        folder = n if isinstance(n, str) else FOLDERS[n % len(FOLDERS)]
        where = self.folder_of(arch, context, folder)
        other = self.recorded["own" if context == "all" else "all"]
        before = self.machine.snap("step")
        status = self.setups[arch].install(*self.args_of(context, folder))
        self.machine.end_session()
        refused = (other is not None and other.lower() == where.lower()) or self.holds_users_readme(where)
        if refused and status != STOPPED:
            fail(f"an install into {where}, which is not its to take, exited with {status}")
        if status == STOPPED and not refused and not self.damaged[context] and not self.cut[context]:
            fail(f"an install into {where} stopped")
        if status == STOPPED:
            after = self.machine.snap("step")
            for part in set(before.raw) | set(after.raw):
                if before.raw.get(part) != after.raw.get(part):
                    fail(f"a stopped install changed {part}")
        self.whole(context, status, f"an install into {where}")
        if status in (DONE, RESTART):
            self.promised_install(context, where)

    def promised_install(self, context, where):
        """A status 0 (or 4): the install recorded, complete, in WHERE, on PATH."""
        snap = self.machine.snap("step")
        _, values = self.entry(snap, context)
        recorded = wine.text(values["installlocation"]) if values and "installlocation" in values else None
        if recorded is None or recorded.lower() != where.lower() or "incomplete" in values:
            state = "incomplete" if values and "incomplete" in values else "complete"
            fail(f"an install into {where} ended well, and the record for {context} names {recorded} ({state})")
        if values.get("addedtopath") != wine.dword(1) and not self.path_names(PARTS[context], where):
            fail(f"an install into {where} ended with 0, and PATH does not hold it")

    def two_at_once(self, arch, context, n):
        folders = [FOLDERS[n % 3], FOLDERS[(n // 3) % 3]]
        # The second starts once the first has made its plug-ins folder in
        # TEMP, which it makes just before it asks for the mutex. NSIS makes
        # that folder under a name from the clock, which it takes as a file,
        # deletes and makes again as a folder: of two installers that take
        # the same name in the same millisecond, one may stop with 2 at once,
        # before anything of ours runs (a minimal NSIS installer does so in
        # about one pair in sixty here). Past that point both meet at the
        # mutex, where a silent run must wait.
        temp = self.machine.host(f"C:\\users\\{self.machine.user}\\Temp")
        if not temp.is_dir():
            fail(f"Wine's TEMP is not {temp}")
        made = lambda: {p for p in temp.glob("ns*.tmp") if p.is_dir()}
        before = made()
        first = self.setups[ARCHES[0]].start(*self.args_of(context, folders[0]))
        deadline = time.monotonic() + wine.TIMEOUT
        while first.poll() is None and not made() - before and time.monotonic() < deadline:
            time.sleep(0.005)
        ended = ran([first, self.setups[ARCHES[1]].start(*self.args_of(context, folders[1]))])
        self.machine.end_session()
        other = self.recorded["own" if context == "all" else "all"]
        for (a, f), (status, took) in zip(zip(ARCHES, folders), ended):
            where = self.folder_of(a, context, f)
            refused = (other or "").lower() == where.lower() or self.holds_users_readme(where)
            # a silent run waits for the other, and then installs; on a
            # loaded machine the other may take longer than it waits
            if status == STOPPED and not refused and not self.damaged[context] and not self.cut[context] \
                    and took < wine.WAIT:
                fail(f"of two installers started at once, one into {where} stopped after {took:.1f} s: {ended}")
            self.whole(context, status, "installers started at once")

    def an_install(self, arch, context, n):
        """The install of CONTEXT that an operation acts on, by this test's
        installers: where there is none, one is made first, into the folder
        that N picks, but the user's."""
        if not self.recorded[context] or self.stock[context]:
            self.install(arch, context, n % (len(FOLDERS) - 1) if isinstance(n, int) else n)
            self.check()
        return None if self.stock[context] else self.recorded[context]

    def uninstall(self, arch, context, n, in_place=False):
        if not self.an_install(arch, context, n):
            return
        snap = self.machine.snap("step")
        _, values = self.entry(snap, context)
        if values is None or "uninstallstring" not in values:
            return self.install(arch, context, n if isinstance(n, int) else 0)
        command = wine.text(values["uninstallstring"])
        program, _, args = command[1:].partition('"')
        if not self.machine.host(program).exists():
            return self.install(arch, context, n if isinstance(n, int) else 0)
        where = self.recorded[context]
        extra = f"_?={where}".split() if in_place else []
        status = self.machine.run(program, "/S", *args.split(), *extra)
        if status not in (DONE, RESTART, PATH_LEFT):
            fail(f"{command} exited with {status}")
        self.gone_at_exit(where, command, status)
        self.whole(context, status, command)
        if self.machine.host(program).exists():
            fail(f"{command} exited, leaving itself")
        if self.recorded[context] is not None:
            fail(f"{command} exited, leaving the install recorded in {self.recorded[context]}")
        self.machine.end_session()

    def gone_at_exit(self, where, command, status):
        """The uninstall has ended when the program that was started has,
        before any other process of it ends: the install's files in WHERE
        are gone at once."""
        left = [name for name in FILES if self.machine.host(f"{where}\\{name}").exists()
                and f"{where}\\{name}" not in self.user_files]
        if left:
            fail(f"{command} exited with {status}, and {where} still holds {left[:3]}")

    def in_place(self, arch, context, n):
        self.uninstall(arch, context, n, in_place=True)

    def script(self, arch, context, n):
        """A script's uninstall and then its install, as the page shows them,
        nothing waited for between, and anything the uninstaller left
        running held back: the uninstall is done when its program exits,
        and the install is there at the end (or, where the default folder
        holds the user's README.md, which the uninstall left, or is the
        other context's, the install stops with 2)."""
        where = self.an_install(arch, context, n)
        if not where or not self.machine.host(where + "\\Uninstall.exe").exists():
            return self.install(arch, context, n if isinstance(n, int) else 0)
        args = ["/CurrentUser"] if context == "own" else []
        m = self.machine
        target = self.folder_of(arch, context, "default")
        other = self.recorded["own" if context == "all" else "all"]
        refused = (other or "").lower() == target.lower() or self.holds_users_readme(target)
        first = m.run(where + "\\Uninstall.exe", "/S", *args)
        if first in (DONE, RESTART):
            self.gone_at_exit(where, "a script's uninstall", first)
        # whatever the uninstaller left running from the temporary folder (a
        # copy it handed over to) is held back until the install has ended
        held = f"\\users\\{m.user}\\Temp\\"
        m.kill(held, signal.SIGSTOP)
        try:
            second = self.setups[arch].install(*self.args_of(context, "default"))
        finally:
            m.kill(held, signal.SIGCONT)
        m.end_session()
        if first not in (DONE, RESTART) or second not in ((STOPPED,) if refused else (DONE, RESTART)):
            fail(f"a script's uninstall and install into {target} exited with {first} and {second}")
        self.whole(context, second, "a script's install")
        if not refused:
            self.promised_install(context, target)

    def overlap(self, arch, context, n):
        """An install whose helper is held still (SIGSTOP) once its
        Uninstall.exe is there, while that uninstaller starts; let go, the
        install ends, then the uninstall: both end well, and the context
        holds no install (or, where the uninstall waited its whole time for
        the install, on a loaded machine, it stops with 2, and the install
        stays)."""
        m = self.machine
        # (into a folder that holds no uninstaller yet, whose appearing is
        # this install's)
        free = [f for f in self.free(arch, context)
                if not m.host(self.folder_of(arch, context, f) + "\\Uninstall.exe").exists()]
        if not free:
            return self.install(arch, context, n)
        folder = free[n % len(free)]
        where = self.folder_of(arch, context, folder)
        program = m.host(where + "\\Uninstall.exe")
        running = self.setups[arch].start(*self.args_of(context, folder))
        deadline = time.monotonic() + wine.TIMEOUT
        while not program.exists() and running.poll() is None and time.monotonic() < deadline:
            time.sleep(0.005)
        m.kill("exercises_helper.exe", signal.SIGSTOP)
        try:
            uninstaller = m.start(where + "\\Uninstall.exe", "/S", *(["/CurrentUser"] if context == "own" else []))
            time.sleep(1.5)
        finally:
            m.kill("exercises_helper.exe", signal.SIGCONT)
        (installed, _), (status, took) = ran([running, uninstaller])
        m.end_session()
        if installed not in (DONE, RESTART):
            fail(f"an install overlapping its uninstall exited with {installed}")
        # the uninstall waits for the install, which on a loaded machine may
        # take longer than it waits: the install then stays
        if status == STOPPED and took >= wine.WAIT:
            self.whole(context, installed, "an install overlapping an uninstall that waited its whole time")
            return self.promised_install(context, where)
        if status not in (DONE, RESTART):
            fail(f"an uninstall overlapping an install exited with {status} after {took:.1f} s")
        self.whole(context, status, "an uninstall overlapping an install")
        if self.recorded[context] is not None or m.host(where + "\\TULK.exe").exists():
            fail(f"an uninstall that waited for its install left {self.recorded[context]}")

    def stopped(self, arch, context, n):
        """A run stopped part way, as a power cut stops it: an install, or
        where N % 4 is 3 and an install is recorded its uninstall; where
        N // 4 % 3 is not 2 right after its change of PATH, else at the
        point of POINTS that N picks. An install goes into a folder it may
        take (free), as N picks."""
        m = self.machine
        uninstall, k = n % 4 == 3, n // 4
        point = ("remove_from_path" if uninstall else "add_to_path") if k % 3 != 2 else POINTS[(k // 3) % len(POINTS)]
        env = {"EXERCISES_STOP_AFTER": str(point), "EXERCISES_STOP_FILE": STOP}
        marker = m.host(STOP)
        where = self.recorded[context]
        if uninstall and where and not self.stock[context] and m.host(where + "\\Uninstall.exe").exists():
            process = m.start(where + "\\Uninstall.exe", "/S", *(["/CurrentUser"] if context == "own" else []), env=env)
        else:
            free = self.free(arch, context) or FOLDERS[:1]
            process = self.setups[arch].start(*self.args_of(context, free[k % len(free)]), env=env)
        while not marker.exists() and process.poll() is None:
            time.sleep(0.01)
        if marker.exists():
            m.kill_all()
            process.wait(timeout=wine.TIMEOUT)
            marker.unlink()
            # (the installer's temporary folder stays too, for Windows' disk
            # cleanup: no file of the install's)
            for temporary in m.host(f"C:\\users\\{m.user}\\Temp").glob("ns*.tmp"):
                wine.shutil.rmtree(temporary, ignore_errors=True)
            self.tulk = None
            self.cut[context] = True
            self.resync(context)
        else:
            # a run that goes on in another process once its program has
            # exited would reach its stop later
            time.sleep(1)
            if marker.exists():
                m.kill_all()
                marker.unlink()
                fail("a run went on after the program started for it had exited")
            m.end_session()
            self.whole(context, process.returncode, "a run not stopped")

    def running(self, arch, context, n):
        where = None if self.tulk else self.an_install(arch, context, n)
        if not where or not self.machine.host(where + "\\TULK.exe").exists():
            return
        work = self.machine.host("C:\\work")
        work.mkdir(exist_ok=True)
        (work / "TULK.INP").write_bytes(b"400\n" + b"2147483647 " * 400)
        self.tulk = self.machine.start("cmd", "/c", self.machine.batch("tulk.bat", ["@cd /d C:\\work",
                                                                                    f'@"{where}\\TULK.exe"']))
        time.sleep(2)

    def ended(self, arch, context, n):
        if self.tulk:
            self.machine.kill("TULK.exe")
            self.tulk.wait(timeout=wine.TIMEOUT)
            self.tulk = None
            self.machine.end_session()

    def by_hand(self, arch, context, n, name, content=None):
        where = self.an_install(arch, context, n)
        if not where:
            return False
        host = self.machine.host(where + "\\" + name)
        if not host.is_file():
            return False
        if content is None:
            host.unlink()
        else:
            host.write_bytes(content)
            self.user_files[where + "\\" + name] = content
        self.damaged[context] = True
        return True

    def uninstaller_deleted(self, arch, context, n):
        self.by_hand(arch, context, n, "Uninstall.exe")

    def edited(self, arch, context, n):
        self.by_hand(arch, context, n, "README.md", b"the user's notes\r\n")

    def respelled(self, arch, context, n):
        """The PATH entry of the install, in capitals and with a \\ at the end."""
        where = self.an_install(arch, context, n)
        part = PARTS[context]
        value = self.machine.snap("step").path(part)
        if not where or value is None:
            return
        entries = wine.text(value).split(";")
        if where not in entries:
            return
        i = len(entries) - 1 - entries[::-1].index(where)
        entries[i] = where.upper() + "\\"
        key = wine.SYSTEM_ENVIRONMENT if part == "sys" else wine.USER_ENVIRONMENT
        self.machine.put(key, "Path", value[0], ";".join(entries))

    def deleted_by_hand(self, arch, context, n):
        where = self.an_install(arch, context, n)
        if where and len(where) > 3 and self.machine.host(where).exists():
            wine.shutil.rmtree(self.machine.host(where))
            for path in [p for p in self.user_files if p.lower().startswith(where.lower() + "\\")]:
                del self.user_files[path]
            self.damaged[context] = True

    def made_again(self, arch, context, n):
        where = self.recorded[context]
        if not where or len(where) <= 3 or self.machine.host(where).exists():
            return self.deleted_by_hand(arch, context, n)
        host = self.machine.host(where)
        host.mkdir(parents=True)
        for name in ("README.md", "TULK.exe"):
            (host / name).write_bytes(f"the user's own {name}\r\n".encode())
            self.user_files[where + "\\" + name] = f"the user's own {name}\r\n".encode()

    def edit_path(self, arch, context, n):
        part = PARTS[context]
        entries = self.users_path[part]
        if n % 2 == 0:
            entries.append(USER_ENTRY)
        elif USER_ENTRY in entries:
            del entries[len(entries) - 1 - entries[::-1].index(USER_ENTRY)]
        else:
            return
        value = self.machine.snap("step").path(part)
        now = [] if value is None else [e for e in wine.text(value).split(";") if e != USER_ENTRY]
        kind = wine.REG_EXPAND_SZ if value is None else value[0]
        # the user's entries first, then the installs' where they stood
        installs = [e for e in now if e not in self.users_path[part]]
        key = wine.SYSTEM_ENVIRONMENT if part == "sys" else wine.USER_ENVIRONMENT
        self.machine.put(key, "Path", kind, ";".join([e for e in entries if e] + installs))

    def released(self, arch, context, n):
        if any(self.recorded.values()):
            return self.install(arch, context, n if isinstance(n, int) else 0)
        if self.setups[arch].run_released("/S") != DONE:
            fail("the installer of 1.0.0 failed")
        self.machine.end_session()
        self.resync("all")

    # --- the invariants --------------------------------------------------------

    def path_names(self, part, folder):
        value = self.machine.snap("step").path(part)
        return value is not None and folder in wine.text(value).split(";")

    def check(self):
        m = self.machine
        snap = m.snap("check")
        for context in CONTEXTS:
            parts = [p for p in snap.raw if p not in BOTH and (p in ("own", "stock_own")) == (context == "own")]
            if len([p for p in parts if not p.startswith("stock")]) > 1 and not self.cut[context]:
                fail(f"entries for {context} in {parts}")
            _, values = self.entry(snap, context)
            if values is None or "installlocation" not in values or self.damaged[context]:
                continue
            where = wine.text(values["installlocation"])
            complete = "incomplete" not in values
            files = values.get("files")
            if complete and files is not None:
                listed = files[1].decode("utf-16-le").split("\0")
                for line in (line for line in listed if line):
                    digest, name = line.split(" ", 1)
                    host = m.host(where + "\\" + name)
                    if not host.is_file() or hashlib.sha256(host.read_bytes()).hexdigest() != digest:
                        fail(f"the record for {context} says {name} is in {where}, and it is not, as written")
            if "uninstallstring" in values:
                program = wine.text(values["uninstallstring"])[1:].partition('"')[0]
                if not m.host(program).is_file():
                    fail(f"the entry for {context} names {program}, which is not there")
        # the links open files that are there
        for context in CONTEXTS:
            menu = m.host(m.menus[context])
            for link in (menu.iterdir() if menu.is_dir() else []):
                _, values = self.entry(snap, context)
                where = wine.text(values["installlocation"]) if values and "installlocation" in values else None
                page = link.name.replace(" manual page.lnk", ".html")
                if link.name.endswith(" manual page.lnk") and (where is None or not m.host(where + "\\" + page).is_file()):
                    if not self.damaged[context] and not self.stock[context]:
                        fail(f"the link {link.name} ({context}) opens a file that is not there")
        # PATH: the user's entries in their order, and each install's once
        for context in CONTEXTS:
            part = PARTS[context]
            value = snap.path(part)
            entries = [] if value is None else wine.text(value).split(";")
            _, values = self.entry(snap, context)
            where = wine.text(values["installlocation"]) if values and "installlocation" in values else None
            added = values is not None and values.get("addedtopath") == wine.dword(1)
            stock = [snap.values(p) for p in snap.raw if p.startswith("stock") and (p == "stock_own") == (context == "own")]
            if stock and stock[0] and "@" in stock[0]:
                where, added = wine.text(stock[0]["@"]), True
            if self.cut[context]:
                continue
            ours = [e for e in entries if where and folded(e) == folded(where)]
            theirs = [e for e in entries if e not in ours and e != ""]
            if theirs != [e for e in self.users_path[part] if e]:
                fail(f"{part} PATH is {entries}, not the user's {self.users_path[part]} and {where}")
            if where and added and len(ours) != 1 and not self.damaged[context]:
                fail(f"{part} PATH names {where} {len(ours)} times")
        # no file of the install's in a folder that no record names
        named = {wine.text(v["installlocation"]).lower() for p in snap.entries()
                 for v in [snap.values(p)] if v and "installlocation" in v}
        named |= {wine.text(snap.values(p)["@"]).lower() for p in snap.raw if p.startswith("stock")
                  and snap.values(p) and "@" in snap.values(p)}
        for arch in ARCHES:
            for context in CONTEXTS:
                for folder in FOLDERS:
                    where = self.folder_of(arch, context, folder)
                    tulk = m.host(where + "\\TULK.exe")
                    if where.lower() in named or not tulk.is_file() or (where + "\\TULK.exe") in self.user_files:
                        continue
                    if hashlib.sha256(tulk.read_bytes()).hexdigest() in self.ours:
                        fail(f"{where} holds the install's TULK.exe, and no record names it")
        for path, content in self.user_files.items():
            host = m.host(path)
            if not host.is_file() or host.read_bytes() != content:
                fail(f"the user's {path} was changed")

    def teardown(self):
        """One install and one uninstall for each context that holds an
        install: then nothing of the programs anywhere."""
        m = self.machine
        self.ended(None, None, None)
        for context in CONTEXTS:
            if self.recorded[context] or self.cut[context]:
                folder = "default"
                where = self.folder_of("x64", context, folder)
                if self.holds_users_readme(where) or (self.recorded["own" if context == "all" else "all"] or "").lower() == where.lower():
                    folder = "C:\\teardown " + context
                    where = folder
                status = self.setups["x64"].install(*self.args_of(context, folder))
                m.end_session()
                if status not in (DONE, PATH_LEFT, RESTART):
                    fail(f"the install for {context} at the end exited with {status}")
                self.cut[context] = self.damaged[context] = False
                self.resync(context)
                args = ["/CurrentUser"] if context == "own" else []
                status = m.run(where + "\\Uninstall.exe", "/S", *args)
                m.end_session()
                if status not in (DONE, RESTART, PATH_LEFT):
                    fail(f"the uninstall for {context} at the end exited with {status}")
                self.resync(context)
        end = m.snap("end")
        for part in end.raw:
            if part not in BOTH:
                fail(f"{part} is left after every install was uninstalled")
        for part in BOTH:
            value = end.path(part)
            entries = [] if value is None else [e for e in wine.text(value).split(";") if e]
            if entries != [e for e in self.users_path[part] if e]:
                fail(f"{part} PATH is {entries} after every install was uninstalled, not {self.users_path[part]}")
        m.host("C:\\work").exists() and wine.shutil.rmtree(m.host("C:\\work"))
        m.host("C:\\tulk.bat").unlink(missing_ok=True)
        nothing_left(m, [m.host(path) for path in self.user_files])
        users = {wine.Path(path[3:].replace("\\", "/")) for path in self.user_files}
        users |= {p for path in users for p in path.parents if str(p) != "."}
        extra = set(m.listing()) - self.listing - {str(p) for p in users}
        if extra:
            fail(f"left after every install was uninstalled: {sorted(extra)[:5]}")


def ran(runs):
    """Each of RUNS, programs started (wine.Started), waited for to its end:
    its status, and how long it ran from its start."""
    ended = [None] * len(runs)
    deadline = time.monotonic() + wine.TIMEOUT
    while None in ended:
        for i, run in enumerate(runs):
            if ended[i] is None and run.poll() is not None:
                ended[i] = (run.returncode, time.monotonic() - run.began)
        if time.monotonic() > deadline:
            fail(f"programs started at once did not end: {ended}")
        time.sleep(0.05)
    return ended


def run_steps(work, folder, steps):
    s = Sequence(work, folder)
    try:
        for i, (operation, n, *placed) in enumerate(steps):
            arch, context = placed or place(i)
            s.done.append(f"{operation}({arch}, {context}, {n})")
            getattr(s, operation)(arch, context, n)
            s.check()
        s.teardown()
    except AssertionError as e:
        raise AssertionError(f"{e}\nafter {s.done}") from None
    finally:
        s.machine.close()


# The steps where the order of runs and the user's files are tried, each
# made of a number below a top (number(TOP)): two installers at once, an
# install overlapping its uninstall, a script's uninstall and install, a
# run stopped part way (below 4 * 3 * len(POINTS), so that every point can
# be drawn), and an install into a folder that holds the user's README.md.
RISKY = [lambda number: ("two_at_once", number(100)), lambda number: ("overlap", number(100)),
         lambda number: ("script", number(100)), lambda number: ("stopped", number(4 * 3 * len(POINTS))),
         lambda number: ("install", FOLDERS.index(HOMEWORK))]


@st.composite
def sequences(draw, salt):
    """An install of each width for all users, the x86 one replacing the x64
    one, each into a folder but the user's; then each of RISKY once, in a
    drawn order, with up to two steps of any operation among them: 7 to 9
    steps, both widths and both contexts. Hypothesis draws the smallest
    numbers first: all of them 0 in its first sequence, and in every second
    one of the next all but the first. So each number and the order are
    turned by numbers of the SALT's and the first number's own
    (random.Random): those sequences are as varied as the others, and each
    salt's are its own."""
    turn = random.Random(f"{salt}.{draw(st.integers(0, 127))}")

    def number(top):
        return (draw(st.integers(0, top - 1)) + turn.randrange(top)) % top

    steps = [("install", number(len(FOLDERS) - 1)) for _ in ARCHES]
    risky = turn.sample(RISKY, len(RISKY))
    body = [risky[i](number) for i in draw(st.permutations(range(len(RISKY))))]
    for _ in range(number(3)):
        body.insert(number(len(body) + 1), (OPERATIONS[number(len(OPERATIONS))], number(100)))
    return steps + body


# Sequences run at every run, each of six steps or more: together every
# operation, each in both widths or both contexts.
EXAMPLES = [
    [("install", 0), ("install", 0), ("stopped", 1), ("install", 0), ("two_at_once", 1), ("uninstall", 0),
     ("stopped", 3), ("in_place", 0)],
    [("released", 0), ("install", 0), ("running", 0), ("uninstall", 0), ("ended", 0), ("install", 4), ("script", 0),
     ("respelled", 0), ("uninstall", 0)],
    [("install", 1), ("install", 1), ("overlap", 0), ("edited", 0), ("uninstaller_deleted", 0), ("install", 1),
     ("install", 0), ("edit_path", 0)],
    [("install", 2), ("install", 3), ("deleted_by_hand", 0), ("made_again", 0), ("install", 2), ("stopped", 1),
     ("stopped", 8), ("uninstall", 0)],
]


@pytest.mark.parametrize("shard", range(SHARDS))
def test_sequences(work, tmp_path_factory, request, shard):
    """The profile's sequences drawn by each of SHARDS tests, which run side
    by side, each from a seed of its own: the run's (--hypothesis-seed) and
    the shard's number."""
    base = request.config.getoption("hypothesis_seed")

    @given(steps=sequences(f"{base}.{shard}"))
    def drawn(steps):
        run_steps(work, tmp_path_factory.mktemp("sequence"), steps)

    (drawn if base is None else seed(f"{base}.{shard}")(drawn))()


@pytest.mark.parametrize("steps", EXAMPLES, ids=[str(i) for i in range(len(EXAMPLES))])
def test_example_sequence(work, tmp_path, steps):
    run_steps(work, tmp_path, steps)


# Sequences that failed once, shortened, each step with its width and
# context written out (an install's number may be its folder).
KEPT = [
    [("install", 0, "x64", "all"), ("install", 0, "x86", "all")],
    [("install", 0, "x86", "all"), ("install", "C:\\Program Files (x86)\\exercises", "x64", "own")],
    # the profile "more" with seed 38 found this one in the tests themselves:
    # the file that set PATH was left on C:
    [("edit_path", 0, "x64", "own")],
    # the profile "more" with seed 2 found these in the tests themselves:
    # the install of 1.0.0 at the end was not taken for one, and an
    # overlap into its folder started its uninstaller
    [("edit_path", 0, "x64", "all"), ("released", 0, "x86", "all")],
    [("released", 92, "x64", "all"), ("overlap", 23, "x64", "all")],
    # the profile "more" with seed 3 found this one in the tests themselves:
    # a script's install into the folder where the uninstall had left the
    # user's README.md was expected to end well
    [("edited", 0, "x64", "own"), ("script", 0, "x64", "own")],
]


@pytest.mark.parametrize("steps", KEPT, ids=[str(i) for i in range(len(KEPT))])
def test_kept(work, tmp_path, steps):
    run_steps(work, tmp_path, steps)
