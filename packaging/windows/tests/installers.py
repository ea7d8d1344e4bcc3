"""The project's installers on a Wine prefix, as users run them, and what
an install must leave: its files, its Start-menu links, its uninstall
entry and PATH; and after its uninstall, nothing of the programs anywhere.
"""

import re
from dataclasses import dataclass

import wine
from wine import NAME, VERSION, VENDOR, STATUSES, dword, sz, text

# the installer's statuses
DONE = STATUSES["done"]
STOPPED = STATUSES["stopped"]
PATH_LEFT = STATUSES["path_left"]
RESTART = STATUSES["restart"]
# the parts of a snap that are the two PATHs, the system's and the user's
BOTH = ("sys", "user")


@dataclass(frozen=True)
class Released:
    """The installer of 1.0.0 that CPack's stock script made: the commit it
    is built from, as the project stood before its own script."""
    commit: str = "ee78043"
    version: str = "1.0.0"


RELEASED = Released()
FILES = wine.installed_files()
PROGRAMS = wine.programs()


class Quoted(str):
    """An argument passed as one, in double quotes, blanks and all."""


def command_line(args):
    """NSIS takes /D= and _?= only unquoted, as the last argument, blanks and
    all: such an argument is passed as words, which Wine joins with blanks;
    a Quoted one is passed as one argument, which Wine quotes."""
    line = []
    for arg in args:
        if isinstance(arg, Quoted):
            line.append(str(arg))
        elif arg.startswith(("/D=", "_?=")):
            line += arg.split() or [arg]
        else:
            line.append(arg)
    return line


def fail(message):
    raise AssertionError(message)


class Setup:
    """The installer of one width (x64 or x86) on a machine."""

    def __init__(self, machine, arch, work):
        self.machine = machine
        self.arch = arch
        build = wine.windows_build(arch)
        self.installer = build / f"{NAME}-{VERSION}-windows-{arch}.exe"
        if not self.installer.is_file():
            fail(f"no installer {self.installer}: make the Windows packages first")
        self.helper = build / "installer" / "exercises_helper.exe"
        self.released = work / "released" / arch / f"{NAME}-{RELEASED.version}-windows-{arch}.exe"
        self.view = 64 if arch == "x64" else 32
        # the x86 installer on 64-bit Windows installs where 32-bit programs go
        programs = "C:\\Program Files (x86)" if arch == "x86" and machine.width == 64 else "C:\\Program Files"
        self.folder = programs + "\\" + NAME
        self.own_folder = machine.documents + "\\" + NAME

    def part(self, context):
        """The snap's part that holds this width's uninstall entry."""
        return "own" if context == "own" else f"all{self.view}"

    # runs

    def install(self, *args):
        """The installer run to its end; its exit status."""
        return self.machine.run(str(self.installer), *command_line(args))

    def start(self, *args, env=None):
        return self.machine.start(str(self.installer), *command_line(args), env=env)

    def run_released(self, *args):
        return self.machine.run(str(self.released), *args)

    def uninstall(self, folder, *args):
        """FOLDER's Uninstall.exe run as Settings runs it (the entry's
        UninstallString: for one user, with /CurrentUser), and the copy of
        itself that it hands over to waited for; its exit status."""
        status = self.machine.run(folder.rstrip("\\") + "\\Uninstall.exe", *command_line(args))
        self.machine.end_session()
        return status

    def helper_run(self, *args):
        """The helper run as the installer runs it: its status, what it
        printed, and its answer's lines."""
        answer = self.machine.host("C:\\answer.txt")
        answer.unlink(missing_ok=True)
        status, said = self.machine.run(str(self.helper), "--answer=C:\\answer.txt", *args, output=True)
        lines = None
        if answer.exists():
            raw = answer.read_bytes().decode("utf-16-le")
            if not raw.endswith("\r\n") and raw:
                fail(f"the answer does not end its last line: {raw!r}")
            lines = raw.split("\r\n")[:-1]
        return status, said.strip(), lines

    # what the machine holds

    def installed(self, snap, where, context):
        """The install in WHERE for all users or the user is whole: its
        files, its Start-menu links, and its uninstall entry in the registry
        view of its width, which names WHERE, alone across both views."""
        at = self.machine.host(where)
        for name in FILES:
            if not (at / name).is_file():
                fail(f"the install left no {name} in {where}")
        if (at / "exercises_helper.exe").exists():
            fail(f"the installer's helper was installed in {where}")
        for program in PROGRAMS:
            if not (self.machine.host(self.machine.menus[context]) / f"{program} manual page.lnk").is_file():
                fail(f"no Start-menu entry for the {program} manual page ({context})")
        part = self.part(context)
        if snap.values(part) is None:
            fail(f"no uninstall entry ({context}, {self.view}-bit view)")
        uninstall_string = f'"{where.rstrip(chr(92))}\\Uninstall.exe"' + ("" if context == "all" else " /CurrentUser")
        size = sum((at / name).stat().st_size for name in FILES) // 1024
        for name, want in (("InstallLocation", sz(where)), ("UninstallString", sz(uninstall_string)),
                           ("DisplayName", sz(f"{NAME} {VERSION}")), ("DisplayVersion", sz(VERSION)),
                           ("Publisher", sz(VENDOR)), ("EstimatedSize", dword(size)), ("NoModify", dword(1)),
                           ("NoRepair", dword(1))):
            got = snap.value(part, name)
            if got != want:
                fail(f"the uninstall entry's {name} is {wine.shown(got)}, not {wine.shown(want)}")
        icon = text(snap.value(part, "DisplayIcon"))
        if not re.fullmatch(re.escape(where.rstrip("\\") + "\\") + r".*\.exe", icon):
            fail(f"DisplayIcon is not an .exe of {where}: {icon}")
        if not self.machine.host(icon).is_file():
            fail(f"DisplayIcon names a file that is not there: {icon}")
        others = [p for p in snap.entries() if p != part and (context == "own") == (p == "own")]
        if others:
            fail(f"an uninstall entry in {others} besides the one in {part}")

    def recorded(self, snap, context, added, created):
        """The uninstall entry says whether the install added its folder to
        PATH, and whether it made the PATH value."""
        for name, want in (("AddedToPath", added), ("CreatedPath", created)):
            got = snap.value(self.part(context), name)
            if got != dword(want):
                fail(f"the uninstall entry's {name} is {wine.shown(got)}, not {want}")

    def gone(self, snap, where, context, kept=None):
        """The install in WHERE is gone: its files, its Start-menu folder and
        its uninstall entry; WHERE too, unless it holds just the user's own,
        KEPT, each name with the bytes its file holds (None for a folder),
        or is a drive's root."""
        kept = kept or {}
        at = self.machine.host(where)
        for name in FILES:
            if name not in kept and (at / name).exists():
                fail(f"{name} is still in {where}")
        if re.fullmatch(r"[A-Za-z]:", where):
            pass
        elif kept:
            if sorted(p.name for p in at.iterdir()) != sorted(kept):
                fail(f"{where} holds {sorted(p.name for p in at.iterdir())}, not just the user's {sorted(kept)}")
            for name, content in kept.items():
                if content is not None and (at / name).read_bytes() != content:
                    fail(f"the user's {name} in {where} holds {(at / name).read_bytes()!r}, not {content!r}")
        elif at.exists():
            fail(f"{where} is still there")
        if self.machine.host(self.machine.menus[context]).exists():
            fail(f"the Start-menu folder is still there ({context})")
        no_entry(snap)

    def nothing_left(self):
        nothing_left(self.machine)

    def uninstalled(self, before, where, context):
        """The install in WHERE uninstalled as Settings runs it: both PATHs
        are as in the snap BEFORE, and nothing of the programs is left."""
        self.uninstall(where, "/S", *context_args(context))
        after = self.machine.snap("after")
        expect_same(before, after, BOTH, "after the uninstall")
        self.gone(after, where, context)
        self.nothing_left()

    def both_uninstalled(self, before, all_folder=None, own_folder=None):
        """The per-user install in OWN_FOLDER, then the all-users one in
        ALL_FOLDER (the default folders where not given), uninstalled as
        Settings runs them: both PATHs are as in the snap BEFORE, and
        nothing of the programs is left."""
        all_folder = all_folder or self.folder
        own_folder = own_folder or self.own_folder
        self.uninstall(own_folder, "/S", "/CurrentUser")
        self.uninstall(all_folder, "/S")
        after = self.machine.snap("after")
        expect_same(before, after, BOTH, "after both uninstalls")
        self.gone(after, all_folder, "all")
        self.gone(after, own_folder, "own")
        self.nothing_left()

    def tulk(self):
        """TULK by its bare name from cmd, in a new session, through the
        project's one check of a TULK (.ci/tulk): whether it wrote its
        example's answer with CR LF."""
        m = self.machine
        m.end_session()
        ran = wine.Started(["bash", str(wine.REPO / ".ci" / "tulk"), "--crlf", "wine", "cmd", "/c", "TULK"], m.env,
                           m.log)
        return ran.wait(timeout=wine.TIMEOUT) == 0


def context_args(context):
    """What an install or uninstall is given for CONTEXT, "all" or "own"."""
    return () if context == "all" else ("/CurrentUser",)


def no_entry(snap):
    """No uninstall entry of either context in either view, and no key of
    the installer of 1.0.0."""
    held = [part for part in snap.raw if part not in BOTH]
    if held:
        fail(f"an uninstall entry or the key of 1.0.0 is there: {held}")


def nothing_left(machine, users=()):
    """Nothing of the programs anywhere in the prefix: no file or folder
    named after them, no program, no Start-menu folder, no registry key;
    but for the user's files USERS (host paths) and the folders that hold
    them."""
    machine.end_session()
    drive = machine.prefix / "drive_c"
    names = {p.lower() + ".exe" for p in PROGRAMS}
    kept = set(users) | {folder for path in users for folder in path.parents}
    found = [str(p) for p in drive.rglob("*") if (NAME in p.name.lower() or p.name.lower() in names) and p not in kept]
    if found:
        fail(f"left behind: {found}")
    keys = []
    for hive in machine.prefix.glob("*.reg"):
        keys += [line for line in hive.read_text(errors="replace").splitlines()
                 if line.startswith("[") and NAME in line.split("]")[0].lower()]
    if keys:
        fail(f"registry keys left behind: {keys}")


def same(a, b, *parts):
    """Fails unless each part is byte for byte the same in both snaps,
    saying which is not."""
    for part in parts:
        if a.raw.get(part) != b.raw.get(part):
            if part in BOTH:
                who = "the system's" if part == "sys" else "the user's"
                return f"{who} PATH was {wine.shown(a.path(part))} and is {wine.shown(b.path(part))}"
            return f"{part} differs"
    return None


def expect_same(a, b, parts, what):
    differs = same(a, b, *parts)
    if differs:
        fail(f"{what}: {differs}")


def path_is(snap, part, want, what):
    got = snap.path(part)
    if got != want:
        fail(f"{what}: PATH is {wine.shown(got)}, not {wine.shown(want)}")


def expect(status, want, what):
    if status != want:
        fail(f"{what} exited with status {status}, not {want}")
