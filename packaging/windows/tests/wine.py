"""Windows under Wine, for the installer's tests: a prefix per test, the
installers and their uninstallers run in it as users run them, and the
registry read raw, as reg export writes it, every value with its type and
its bytes.

Wine runs with a home folder of the tests' own, which must stay empty: its
menu builder is off (winemenubuilder.exe=d), and a prefix's Documents and
Desktop are folders of its own, not links to the home folder.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time
import warnings
import zipfile
from pathlib import Path

REPO = Path(__file__).resolve().parents[3]
WINDOWS = REPO / "packaging" / "windows"


def windows_build(arch):
    """The folder of the Windows build of width ARCH whose packages are
    tried: build-package-windows-ARCH, where CONTRIBUTING.md's package
    commands make them, or as EXERCISES_WINDOWS_BUILDS names it, with ARCH
    for {arch} (a release's: build-dist/windows-{arch})."""
    return REPO / os.environ.get("EXERCISES_WINDOWS_BUILDS", "build-package-windows-{arch}").format(arch=arch)

SYSTEM_ENVIRONMENT = r"HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Session Manager\Environment"
USER_ENVIRONMENT = r"HKEY_CURRENT_USER\Environment"
# a value's type, as the registry numbers it
REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD = 1, 2, 3, 4
# a Windows program that has not ended by then is stuck
TIMEOUT = 300


# --- the project -----------------------------------------------------------

def project():
    """The project's name, version and vendor, as CMakeLists.txt states them."""
    text = (REPO / "CMakeLists.txt").read_text()
    name, version = re.search(r"^project\((\S+) VERSION (\S+)", text, re.M).groups()
    vendor = re.search(r'^set\(CPACK_PACKAGE_VENDOR "(.*)"\)$', text, re.M).group(1)
    return name, version, vendor


NAME, VERSION, VENDOR = project()
ENTRY = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + NAME
STOCK_KEY = f"Software\\{VENDOR}\\{NAME}"


def statuses():
    """The exit statuses, by name, as statuses.h states them, each with its
    meaning."""
    found = {}
    for line in (WINDOWS / "statuses.h").read_text().splitlines():
        m = re.match(r"constexpr int (\w+) = (\d+);\s*// (.*)$", line)
        if m:
            found[m.group(1)] = (int(m.group(2)), m.group(3))
    return found


STATUSES = {name: number for name, (number, _) in statuses().items()}
# how long a silent run waits for another before it stops with 2, in seconds
WAIT = int(re.search(r"constexpr unsigned long wait_ms = (\d+);", (WINDOWS / "statuses.h").read_text()).group(1)) / 1000


def programs():
    """Every program, as src/ holds them."""
    return sorted(p.stem for p in (REPO / "src").glob("*.cpp"))


def installed_files():
    """The files an install puts in its folder, as paths below it: those of
    the zip beside the installer, which holds the same programs and
    documents, and the uninstaller."""
    for arch in ("x64", "x86"):
        for package in windows_build(arch).glob(f"*-windows-{arch}.zip"):
            with zipfile.ZipFile(package) as z:
                files = [name.split("/", 1)[1] for name in z.namelist() if not name.endswith("/")]
            return sorted(files) + ["Uninstall.exe"]
    raise RuntimeError(f"no Windows zip in {windows_build('*')}: make the Windows packages first")


# --- values as the registry holds them -------------------------------------

def utf16(text):
    """TEXT and its closing 0 as REG_SZ holds them."""
    return text.encode("utf-16-le") + b"\0\0"


def sz(text):
    return (REG_SZ, utf16(text))


def expand_sz(text):
    return (REG_EXPAND_SZ, utf16(text))


def dword(n):
    return (REG_DWORD, n.to_bytes(4, "little"))


def text(value):
    """The text of a REG_SZ or REG_EXPAND_SZ value, without its closing 0."""
    data = value[1]
    if data.endswith(b"\0\0") and len(data) % 2 == 0:
        data = data[:-2]
    return data.decode("utf-16-le")


def shown(value):
    """A value for a message: its text where it has one, the end of a long
    one."""
    if value is None:
        return "(no value)"
    if value[0] in (REG_SZ, REG_EXPAND_SZ):
        kind = "REG_SZ" if value[0] == REG_SZ else "REG_EXPAND_SZ"
        return f'"{text(value)[-160:]}" ({kind})'
    return f"{value[0]}:{value[1].hex()[:160]}"


def appended(value, folder):
    """PATH with FOLDER as its last entry, as an install adds it: of the
    same type, or a new REG_EXPAND_SZ."""
    if value is None:
        return expand_sz(folder)
    if value[0] not in (REG_SZ, REG_EXPAND_SZ):
        raise AssertionError(f"PATH is no string: {shown(value)}")
    old = text(value)
    return (value[0], utf16(old + ";" + folder if old else folder))


def long_path(length):
    """A PATH of exactly LENGTH characters, as a machine with many tools has:
    the system's own entries, an empty one, one entry for each tool, and a ;
    at the end."""
    path = "%SystemRoot%\\system32;%SystemRoot%;%SystemRoot%\\System32\\Wbem;"
    i = 0
    while len(path) + 23 + 9 <= length:
        i += 1
        path += f";C:\\Tools\\tool{i:04d}\\bin"
    pad = length - len(path) - 5
    return path + ";C:\\" + "p" * pad + ";"


def parse_reg(raw):
    """The values of the one key in an export, by their names in lower case
    (the default value as @), each as (type, bytes)."""
    lines = raw.decode("utf-16").replace("\r", "").split("\n")
    values = {}
    joined = []
    for line in lines:
        if joined and joined[-1].endswith("\\"):
            joined[-1] = joined[-1][:-1] + line.lstrip()
        else:
            joined.append(line)
    for line in joined:
        m = re.match(r'^(@|"((?:[^"\\]|\\.)*)")=(.*)$', line)
        if not m:
            continue
        name = "@" if m.group(1) == "@" else re.sub(r"\\(.)", r"\1", m.group(2))
        data = m.group(3)
        if data.startswith('"'):
            value = sz(re.sub(r"\\(.)", r"\1", data[1:-1]))
        elif data.startswith("hex("):
            kind, hexes = re.match(r"hex\(([0-9a-f]+)\):(.*)", data).groups()
            value = (int(kind, 16), bytes.fromhex(hexes.replace(",", "")))
        elif data.startswith("hex:"):
            value = (REG_BINARY, bytes.fromhex(data[4:].replace(",", "")))
        elif data.startswith("dword:"):
            value = dword(int(data[6:], 16))
        else:
            value = ("?", data.encode())
        values[name.lower()] = value
    return values


class Snap:
    """The keys the installers may change, exported at one moment: sys and
    user (PATH's two keys), and the uninstall entry and the key of the
    installer of 1.0.0 of each context in each registry view: all64, all32,
    own (the user's Software key is one in both views), stock64, stock32,
    stock_own. A key that is not there is None."""

    def __init__(self, folder):
        self.raw = {}
        for file in folder.glob("*.reg"):
            self.raw[file.stem] = file.read_bytes()

    def values(self, part):
        return parse_reg(self.raw[part]) if part in self.raw else None

    def value(self, part, name):
        values = self.values(part)
        return None if values is None else values.get(name.lower())

    def path(self, part):
        return self.value(part, "Path")

    def entries(self):
        """The parts that hold an uninstall entry."""
        return [part for part in ("all64", "all32", "own") if part in self.raw]


# --- a prefix ----------------------------------------------------------------

# Wine, rarely and on a loaded machine, fails to start a program at all: it
# says so on standard output ("Application could not be started, or no
# application associated with the specified file. ShellExecuteEx failed:
# Internal error."), where nothing tried here writes that, and exits 1, the
# program never having run. Such a start is made again, twice at most, and
# said in a warning, which pytest's summary shows.
NOT_STARTED = b"Application could not be started"
STARTS = 3
# snap.bat's status where cmd did not start reg.exe for one of the keys
NOT_EXPORTED = 9


class NotStarted(UserWarning):
    """Wine did not start a program at first."""


class Started:
    """A program started, as subprocess.Popen has it (pid, poll, wait,
    returncode), and started again where Wine did not start it at all. What
    it writes goes to the log once it has ended, and its standard output is
    kept (said); with split, its standard error goes to the log directly.
    began is when it was first started (time.monotonic)."""

    def __init__(self, command, env, log, split=False):
        self.command, self.env, self.log, self.split = command, env, log, split
        self.began = time.monotonic()
        self.starts = 0
        self.returncode = None
        self.said = b""
        self.begin()

    def begin(self):
        self.starts += 1
        self.output = tempfile.TemporaryFile()
        with open(self.log, "ab") as log:
            self.process = subprocess.Popen(self.command, env=self.env, stdin=subprocess.DEVNULL, stdout=self.output,
                                            stderr=log if self.split else subprocess.STDOUT)
        self.pid = self.process.pid

    def ended(self, status):
        """Whether the program has run and ended with STATUS; else it is
        started again."""
        self.output.seek(0)
        said = self.output.read()
        self.output.close()
        with open(self.log, "ab") as log:
            log.write(said)
        if status == 1 and said.startswith(NOT_STARTED) and self.starts < STARTS:
            warnings.warn(NotStarted(f"Wine did not start {' '.join(self.command)} (start {self.starts} of "
                                     f"{STARTS}), so it is started again: {' '.join(said.decode(errors='replace').split())}"))
            self.begin()
            return False
        self.said, self.returncode = said, status
        return True

    def poll(self):
        while self.returncode is None:
            status = self.process.poll()
            if status is None or self.ended(status):
                break
        return self.returncode

    def wait(self, timeout=None):
        deadline = None if timeout is None else time.monotonic() + timeout
        while self.returncode is None:
            self.ended(self.process.wait(None if deadline is None else max(0.0, deadline - time.monotonic())))
        return self.returncode


def wine_environment(home):
    env = dict(os.environ)
    env.update(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d", HOME=str(home))
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def make_template(where, arch, home):
    """A new prefix of the arch (win64 for x64, win32 for x86), which each
    test copies; its Documents and the like are folders of its own."""
    env = wine_environment(home)
    env.update(WINEPREFIX=str(where), WINEARCH="win32" if arch == "x86" else "win64")
    if Started(["wineboot", "--init"], env, where.with_name(where.name + ".log")).wait(TIMEOUT) != 0:
        raise RuntimeError(f"wineboot did not make the prefix {where}")
    subprocess.run(["wineserver", "-w"], env=env, check=True, timeout=TIMEOUT)
    user = os.environ.get("USER") or subprocess.run(["id", "-un"], capture_output=True, text=True).stdout.strip()
    for link in (where / "drive_c" / "users" / user).iterdir():
        if link.is_symlink():
            link.unlink()
            link.mkdir()


class Machine:
    """A fresh prefix, copied from the template of its width: the folders of
    system DLLs, which nothing here writes, hard-linked."""

    def __init__(self, template, folder, width, home):
        self.folder = folder
        self.prefix = folder / "prefix"
        self.width = width
        self.log = folder / "log"
        self.env = wine_environment(home)
        self.env.update(WINEPREFIX=str(self.prefix), WINEARCH="win32" if width == 32 else "win64")
        self.prefix.mkdir(parents=True)
        tar = subprocess.Popen(["tar", "-C", str(template), "--exclude=./drive_c/windows/system32",
                                "--exclude=./drive_c/windows/syswow64", "-cf", "-", "."], stdout=subprocess.PIPE)
        subprocess.run(["tar", "-C", str(self.prefix), "-xf", "-"], stdin=tar.stdout, check=True)
        tar.stdout.close()
        if tar.wait() != 0:
            raise RuntimeError(f"{template} cannot be copied")
        for system in ("system32", "syswow64"):
            if (template / "drive_c" / "windows" / system).is_dir():
                subprocess.run(["cp", "-al", str(template / "drive_c" / "windows" / system),
                                str(self.prefix / "drive_c" / "windows")], check=True)
        self.user = os.environ.get("USER") or subprocess.run(["id", "-un"], capture_output=True,
                                                             text=True).stdout.strip()
        self.documents = f"C:\\users\\{self.user}\\Documents"
        self.menus = {"all": "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\" + NAME,
                      "own": f"C:\\users\\{self.user}\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\"
                             + NAME}
        self.snaps = self.host("C:\\snaps")
        self.snaps.mkdir()
        self.write_snap_bat()

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        shutil.rmtree(self.prefix, ignore_errors=True)

    def host(self, path):
        """Where a path of drive C: lies on this machine."""
        rest = re.sub(r"^[Cc]:", "", path).replace("\\", "/")
        return Path(str(self.prefix / "drive_c") + rest)

    # programs

    def start(self, program, *args, env=None):
        """A Windows program started in the prefix, its output in the log,
        with ENV's variables besides the prefix's."""
        return Started(["wine", program, *args], {**self.env, **(env or {})}, self.log)

    def kill_all(self):
        """Every process of the prefix ended at once, as a power cut ends them."""
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        self.end_session()

    def run(self, program, *args, output=False):
        """A Windows program run to its end: its exit status, and with output
        its standard output too."""
        process = Started(["wine", program, *args], self.env, self.log, split=output)
        status = process.wait(timeout=TIMEOUT)
        return (status, process.said.decode("utf-8", "replace").replace("\r", "")) if output else status

    def kill(self, name, signal=9):
        """Every process of the prefix whose command line names NAME ended at
        once (Windows' taskkill /F; Wine's own finds no process by name), or
        sent SIGNAL; how many there were."""
        sent = 0
        for proc in Path("/proc").iterdir():
            try:
                line = (proc / "cmdline").read_bytes()
                environ = (proc / "environ").read_bytes().split(b"\0")
            except OSError:
                continue
            if name.encode() in line and f"WINEPREFIX={self.prefix}".encode() in environ:
                try:
                    os.kill(int(proc.name), signal)
                    sent += 1
                except (OSError, ValueError):
                    pass
        return sent

    def end_session(self):
        """Waits until every process of the prefix has ended (an uninstaller
        runs on as a copy of itself), so that the next program starts a new
        session, with the environment the registry holds then."""
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=TIMEOUT)

    def batch(self, name, lines):
        """A batch file C:\\NAME holding LINES, each ended as cmd wants."""
        self.host("C:\\" + name).write_bytes("".join(line + "\r\n" for line in lines).encode("utf-8"))
        return "C:\\" + name

    # the registry

    def write_snap_bat(self):
        reg = "C:\\windows\\system32\\reg.exe export"
        keys = [("sys", SYSTEM_ENVIRONMENT, ""), ("user", USER_ENVIRONMENT, ""),
                ("own", "HKEY_CURRENT_USER\\" + ENTRY, ""), ("stock_own", "HKEY_CURRENT_USER\\" + STOCK_KEY, "")]
        views = [64, 32] if self.width == 64 else [32]
        for view in views:
            keys += [(f"all{view}", "HKEY_LOCAL_MACHINE\\" + ENTRY, f" /reg:{view}"),
                     (f"stock{view}", "HKEY_LOCAL_MACHINE\\" + STOCK_KEY, f" /reg:{view}")]
        lines = ["@echo off", "del /q C:\\snaps\\%1\\*.reg >nul 2>nul", "mkdir C:\\snaps\\%1 >nul 2>nul"]
        # (reg exits 1 where the key is not there; more where cmd did not
        # start it at all: the snap is then made again)
        for part, key, view in keys:
            lines += [f'{reg} "{key}" "C:\\snaps\\%1\\{part}.reg" /y{view} >nul 2>nul', f"if errorlevel 2 exit /b {NOT_EXPORTED}"]
        lines.append("exit /b 0")
        self.batch("snap.bat", lines)

    def snap(self, name):
        """The keys as they stand now, kept as NAME."""
        for start in range(1, STARTS + 1):
            status = self.run("cmd", "/c", "C:\\snap.bat", name)
            if status != NOT_EXPORTED or start == STARTS:
                break
            warnings.warn(NotStarted(f"cmd did not start reg.exe for the snap {name} (snap {start} of {STARTS}), "
                                     "so it is made again"))
        snap = Snap(self.snaps / name)
        if status != 0 or "sys" not in snap.raw or "user" not in snap.raw:
            raise AssertionError("the registry cannot be exported")
        return snap

    def put(self, key, name, kind, data=None, view=None):
        """Sets a value raw, through reg import: REG_SZ or REG_EXPAND_SZ with
        DATA as text and its closing 0, REG_BINARY with DATA as bytes, or
        None to delete the value. reg import says nothing of a line it cannot
        read: the value is read back."""
        if kind is None:
            want, line = None, "-"
        elif kind in (REG_SZ, REG_EXPAND_SZ):
            want = (kind, utf16(data))
            line = f"hex({kind}):" + ",".join(f"{b:02x}" for b in want[1])
        else:
            want = (kind, data)
            line = "hex:" + ",".join(f"{b:02x}" for b in data)
        named = "@" if name == "@" else f'"{name}"'
        content = f"Windows Registry Editor Version 5.00\r\n\r\n[{key}]\r\n{named}={line}\r\n"
        imported = self.host("C:\\put.reg")
        imported.write_bytes(b"\xff\xfe" + content.encode("utf-16-le"))
        view_args = [f"/reg:{view}"] if view else []
        status = self.run("reg", "import", "C:\\put.reg", *view_args)
        imported.unlink()  # a file of the test's, which no listing of the machine is to see
        if status != 0:
            raise AssertionError(f"{key} {name} cannot be set")
        check = self.snaps / "put.reg"
        check.unlink(missing_ok=True)
        self.run("reg", "export", key, "C:\\snaps\\put.reg", "/y", *view_args)
        got = parse_reg(check.read_bytes()).get(name.lower()) if check.exists() else None
        if got != want:
            raise AssertionError(f"{key} {name} was not set to {data!r}")

    # the file system, as Windows names it

    def short_name(self, path):
        """The short (8.3) name Windows gives the path."""
        bat = self.batch("short.bat", [f'@for %%I in ("{path}") do @echo %%~sI'])
        return self.run("cmd", "/c", bat, output=True)[1].strip()

    def in_folder(self, folder, *command):
        """A command started from cmd in FOLDER, its current folder then, as
        from a window opened there; its exit status."""
        bat = self.batch("in_folder.bat", [f'@cd /d "{folder}"', "@if errorlevel 1 exit /b 9",
                                           "@" + " ".join(command), "@exit /b %errorlevel%"])
        status = self.run("cmd", "/c", bat)
        self.end_session()
        return status

    def listing(self):
        """The files and folders of drive C:, but for Windows' own, the
        temporary ones and the snaps."""
        found = []
        drive = self.prefix / "drive_c"
        for top, folders, files in os.walk(drive):
            folders[:] = [f for f in folders if f not in ("snaps", "Temp", "windows")]
            for name in folders + files:
                found.append(str(Path(top, name).relative_to(drive)))
        return sorted(found)

