"""The installer's helper on its own, run as the installer runs it, under
Wine, a table of rows for each of its commands: its status, what it
printed, its answer, and PATH afterwards. The rows of a width share one
prefix; each row sets what it reads first.
"""

import pytest

import wine
from installers import Setup
from wine import REG_BINARY, REG_EXPAND_SZ, REG_SZ, STATUSES, SYSTEM_ENVIRONMENT as SYS, USER_ENVIRONMENT as USR
from wine import long_path, utf16

DONE, USAGE, LEFT = STATUSES["helper_done"], STATUSES["helper_usage"], STATUSES["helper_path_left"]
MADE, NO, IN_THE_WAY, FAILED = (STATUSES["helper_path_made"], STATUSES["helper_no"], STATUSES["helper_in_the_way"],
                                STATUSES["helper_failed"])


@pytest.fixture(scope="module")
def helper(tmp_path_factory, arch):
    work = wine.Path(wine.os.environ["EXERCISES_WINE_WORK"])
    machine = wine.Machine(work / ("win32" if arch == "x86" else "win64"), tmp_path_factory.mktemp(arch),
                           32 if arch == "x86" else 64, work / "home")
    yield Setup(machine, arch, work)
    machine.close()


# --- PATH --------------------------------------------------------------------

ADDED, REMOVED, LEFT_AS = "the folder was added at the end of PATH", "the folder was taken off PATH", \
    "PATH was left as it was:"
LONG = long_path(5000)
ME = "C:\\Users\\me\\Documents\\exercises"
# KEY, TYPE, BEFORE, ARGUMENTS, STATUS, AFTER-TYPE, AFTER, MESSAGE (a type
# of None for no value; the reason, where PATH was left, is the answer too)
PATH_ROWS = [
    (SYS, REG_SZ, "C:\\F;", "remove HKLM C:\\F kept", DONE, REG_SZ, "", REMOVED),
    (SYS, REG_EXPAND_SZ, ";C:\\F", "remove HKLM C:\\F kept", DONE, REG_EXPAND_SZ, "", REMOVED),
    (SYS, REG_EXPAND_SZ, "C:\\F", "remove HKLM C:\\F kept", DONE, REG_EXPAND_SZ, "", REMOVED),
    (SYS, REG_EXPAND_SZ, "C:\\F", "remove HKLM C:\\F made", DONE, None, "", "PATH held the folder alone, and was removed"),
    (SYS, REG_EXPAND_SZ, "C:\\F;", "remove HKLM C:\\F made", DONE, None, "", "PATH held the folder alone, and was removed"),
    (SYS, REG_EXPAND_SZ, "C:\\a;C:\\F;C:\\b;C:\\F", "remove HKLM C:\\F made", DONE, REG_EXPAND_SZ, "C:\\a;C:\\F;C:\\b",
     REMOVED),
    # the last entry that names the folder, by any spelling, goes: case, a "\\" at the end, a variable
    (SYS, REG_EXPAND_SZ, "C:\\a;c:\\f;C:\\F\\", "remove HKLM C:\\F kept", DONE, REG_EXPAND_SZ, "C:\\a;c:\\f", REMOVED),
    (SYS, REG_EXPAND_SZ, "C:\\a;%SystemDrive%\\F;C:\\b", "remove HKLM C:\\F kept", DONE, REG_EXPAND_SZ, "C:\\a;C:\\b",
     REMOVED),
    (SYS, REG_EXPAND_SZ, "C:\\a;C:\\Fx;C:\\F\\b", "remove HKLM C:\\F kept", NO, REG_EXPAND_SZ, "C:\\a;C:\\Fx;C:\\F\\b",
     "PATH does not hold the folder"),
    (SYS, None, "", "remove HKLM C:\\F made", NO, None, "", "PATH does not hold the folder"),
    (SYS, REG_EXPAND_SZ, "C:\\x;C:\\", "remove HKLM C: kept", DONE, REG_EXPAND_SZ, "C:\\x", REMOVED),
    (SYS, None, "", "add HKLM C:\\F", MADE, REG_EXPAND_SZ, "C:\\F", "PATH was made, holding the folder alone"),
    (SYS, REG_SZ, "", "add HKLM C:\\F", DONE, REG_SZ, "C:\\F", ADDED),
    (SYS, REG_SZ, "C:\\a", "add HKLM C:\\F", DONE, REG_SZ, "C:\\a;C:\\F", ADDED),
    (SYS, REG_EXPAND_SZ, "C:\\a;C:\\F;", "add HKLM C:\\F", NO, REG_EXPAND_SZ, "C:\\a;C:\\F;",
     "PATH holds the folder already"),
    (SYS, REG_SZ, "C:\\x", "add HKLM C:\\100%\\x", DONE, REG_SZ, "C:\\x;C:\\100%\\x", ADDED),
    (SYS, REG_EXPAND_SZ, "C:\\x", "add HKLM C:", DONE, REG_EXPAND_SZ, "C:\\x;C:\\", ADDED),
    (SYS, REG_EXPAND_SZ, long_path(32762), "add HKLM C:\\F", DONE, REG_EXPAND_SZ, long_path(32762) + ";C:\\F", ADDED),
    (SYS, REG_EXPAND_SZ, "C:\\x", "add HKLM C:\\a;b", LEFT, REG_EXPAND_SZ, "C:\\x",
     LEFT_AS + " the folder holds a ;, which would make it two entries"),
    (SYS, REG_EXPAND_SZ, "C:\\x", "add HKLM C:\\100%\\x", LEFT, REG_EXPAND_SZ, "C:\\x",
     LEFT_AS + " the folder holds a %, which Windows would take for a variable's name in this PATH"),
    (SYS, None, "", "add HKLM C:\\100%\\x", LEFT, None, "",
     LEFT_AS + " the folder holds a %, which Windows would take for a variable's name in this PATH"),
    (SYS, REG_EXPAND_SZ, long_path(32763), "add HKLM C:\\F", LEFT, REG_EXPAND_SZ, long_path(32763),
     LEFT_AS + " it would be longer than 32767 characters"),
    (SYS, REG_BINARY, bytes.fromhex("00112233"), "add HKLM C:\\F", LEFT, REG_BINARY, bytes.fromhex("00112233"),
     LEFT_AS + " it is not a string"),
    (SYS, REG_BINARY, bytes.fromhex("00112233"), "remove HKLM C:\\F kept", LEFT, REG_BINARY,
     bytes.fromhex("00112233"), LEFT_AS + " it is not a string"),
    (USR, REG_EXPAND_SZ, LONG, f"add HKCU {ME}", DONE, REG_EXPAND_SZ, f"{LONG};{ME}", ADDED),
    (USR, REG_EXPAND_SZ, f"{LONG};{ME}", f"remove HKCU {ME} kept", DONE, REG_EXPAND_SZ, LONG, REMOVED),
]
USAGE_MESSAGE = ("usage: exercises_helper [--answer=FILE] add HKLM|HKCU FOLDER | remove HKLM|HKCU FOLDER made|kept |"
                 " name FOLDER | same A B | recorded HKLM|HKCU |"
                 " install HKLM|HKCU VIEW FOLDER STAGING MENU | uninstall HKLM|HKCU|none VIEW FOLDER STAGING MENU")
USAGE_ROWS = ["", "add HKLM", "remove HKLM C:\\F", "add HKXX C:\\F", "remove HKLM C:\\F sometimes", "name",
              "same C:\\a", "recorded HKXX", "install HKLM 64 C:\\F C:\\s", "install HKLM 16 C:\\F C:\\s C:\\m",
              "uninstall HKXX 64 C:\\F C:\\s C:\\m", "sometimes"]


def shown_row(args, before):
    return f'exercises_helper {args} on "{str(before)[:40]}"' + (f" ({len(before)} characters)" if len(before) > 40 else "")


@pytest.mark.parametrize("row", PATH_ROWS, ids=[f"{r[3]} {str(r[2])[:20]}" for r in PATH_ROWS])
def test_path(helper, row):
    key, kind, before, args, expected, after_kind, after, message = row
    m = helper.machine
    part = "sys" if key == SYS else "user"
    m.put(key, "Path", kind, before)
    status, said, answer = helper.helper_run(*args.split())
    what = shown_row(args, before)
    assert status == expected, f"{what} exited with status {status}, not {expected} ({said})"
    assert said == message, f"{what} said: {said}"
    # where PATH was left as it was, the reason is the answer, for the finish page
    want_answer = [message[len(LEFT_AS) + 1:]] if expected == LEFT else None
    assert answer == want_answer, f"{what} answered {answer}, not {want_answer}"
    snap = m.snap("row")
    want = None if after_kind is None else (after_kind, after if after_kind == REG_BINARY else utf16(after))
    assert snap.path(part) == want, f"{what} left PATH {wine.shown(snap.path(part))}, not {wine.shown(want)}"


@pytest.mark.parametrize("args", USAGE_ROWS)
def test_usage(helper, args):
    m = helper.machine
    m.put(SYS, "Path", REG_EXPAND_SZ, "C:\\F")
    status, said, answer = helper.helper_run(*args.split())
    assert (status, said, answer) == (USAGE, USAGE_MESSAGE, None)
    assert m.snap("usage").path("sys") == wine.expand_sz("C:\\F")


# --- folders -----------------------------------------------------------------

# ARGUMENTS, what the prefix holds first (folders made, and NAME=TARGET
# links, a drive or a folder of C:), STATUS, ANSWER; <short> stands for the
# short name of C:\Program Files, as the prefix gives it
FOLDER_ROWS = [
    ("name", ["C:\\Program Files\\.\\exercises"], [], DONE, ["C:\\Program Files\\exercises"]),
    ("name", ["\\\\?\\C:\\shared"], [], DONE, ["C:\\shared"]),
    ("name", ["C:\\x\\..\\shared"], [], DONE, ["C:\\shared"]),
    ("name", ["C:\\\\shared"], [], DONE, ["C:\\shared"]),
    ("name", ["C:\\shared."], [], DONE, ["C:\\shared"]),
    ("name", ["C:\\shared\\"], [], DONE, ["C:\\shared"]),
    ("name", ["C:\\Program Files\\..\\..\\x"], [], DONE, ["C:\\x"]),
    ("name", ["C:\\"], [], DONE, ["C:"]),
    ("name", ["C:"], [], DONE, ["C:"]),
    ("name", ["\\\\?\\C:\\"], [], DONE, ["C:"]),
    ("name", ["<short>"], [], DONE, ["C:\\Program Files"]),
    ("name", ["<short>\\not made\\below"], [], DONE, ["C:\\Program Files\\not made\\below"]),
    ("name", ["C:\\Übungen\\数据"], ["C:\\Übungen"], DONE, ["C:\\Übungen\\数据"]),
    ("same", ["C:\\shared", "C:\\SHARED"], ["C:\\shared"], DONE, None),
    ("same", ["C:\\made not", "C:\\MADE NOT"], [], DONE, None),
    ("same", ["C:\\strasse", "C:\\straße"], ["C:\\strasse", "C:\\straße"], NO, None),
    ("same", ["C:\\strasse", "C:\\straße"], [], NO, None),
    ("same", ["C:\\shared", "X:\\shared"], ["C:\\shared", "X:=C:\\"], DONE, None),
    ("same", ["C:\\link", "C:\\shared"], ["C:\\shared", "C:\\link=C:\\shared"], DONE, None),
    ("same", ["<short>", "C:\\Program Files"], [], DONE, None),
    ("same", ["C:", "C:\\"], [], DONE, None),
    ("same", ["C:\\a", "C:\\a\\b"], ["C:\\a\\b"], NO, None),
    ("same", ["", "C:\\a"], ["C:\\a"], NO, None),
    ("install", ["HKLM", "64", "C:\\target", "C:\\no staging", "C:\\menu"], [], FAILED, ["C:\\no staging"]),
]


def prepare(m, holds):
    """Makes what a row holds: folders, a file a.txt and a folder sub with
    b.txt in a staging folder, a file for a name with a dot, and links."""
    for item in holds:
        if "=" in item:
            name, target = item.split("=")
            if len(name) == 2:
                (m.prefix / "dosdevices" / name.lower()).symlink_to(m.host(target))
            else:
                m.host(name).symlink_to(m.host(target))
        elif item.endswith(".txt") or item.endswith(".TXT"):
            m.host(item).parent.mkdir(parents=True, exist_ok=True)
            m.host(item).write_text("the user's\n")
        else:
            m.host(item).mkdir(parents=True, exist_ok=True)
            if item.startswith("C:\\staging"):
                (m.host("C:\\staging") / "a.txt").write_text("the install's\n")
                (m.host("C:\\staging\\sub") / "b.txt").write_text("the install's\n")


def undo(m, holds):
    for item in holds:
        name = item.split("=")[0]
        path = m.prefix / "dosdevices" / name.lower() if len(name) == 2 else m.host(name)
        if path.is_symlink():
            path.unlink()
        top = m.host("C:\\" + name.split("\\")[1]) if len(name) > 3 else None
        if top is not None and top.exists() and not top.is_symlink():
            wine.shutil.rmtree(top)


@pytest.mark.parametrize("row", FOLDER_ROWS, ids=[f"{r[0]} {' '.join(r[1])} {' '.join(r[2])}" for r in FOLDER_ROWS])
def test_folder(helper, row):
    command, args, holds, expected, answer = row
    m = helper.machine
    short = m.short_name("C:\\Program Files\\Common Files").rsplit("\\", 1)[0]
    assert short and short != "C:\\Program Files", f"no short name for C:\\Program Files: {short}"
    args = [a.replace("<short>", short) for a in args]
    prepare(m, holds)
    try:
        status, said, got = helper.helper_run(command, *args)
    finally:
        undo(m, holds)
    assert status == expected, f"{command} {args} exited with status {status}, not {expected} ({said})"
    if command != "same":
        assert got == answer, f"{command} {args} answered {got}, not {answer}"


# --- the install recorded ------------------------------------------------------

ENTRY_ALL = "HKEY_LOCAL_MACHINE\\" + wine.ENTRY
ENTRY_OWN = "HKEY_CURRENT_USER\\" + wine.ENTRY
STOCK_ALL = "HKEY_LOCAL_MACHINE\\" + wine.STOCK_KEY
STOCK_OWN = "HKEY_CURRENT_USER\\" + wine.STOCK_KEY
# ROOT, the values set first (KEY, VALUE, TEXT, VIEW: "own" or "other", the
# helper's own width's or the other's), STATUS, ANSWER (with "own" and
# "other" for the views)
RECORD_ROWS = [
    ("HKLM", [], NO, []),
    ("HKLM", [(ENTRY_ALL, "InstallLocation", "C:\\all", "own")], DONE, ["C:\\all", "own", "ours"]),
    ("HKLM", [(ENTRY_ALL, "InstallLocation", "C:\\other", "other")], DONE, ["C:\\other", "other", "ours"]),
    ("HKLM", [(ENTRY_ALL, "InstallLocation", "C:\\all", "own"), (ENTRY_ALL, "InstallLocation", "C:\\other", "other")],
     DONE, ["C:\\all", "own", "ours"]),
    ("HKLM", [(STOCK_ALL, "@", "C:\\old", "own")], DONE, ["C:\\old", "own", "stock"]),
    ("HKLM", [(STOCK_ALL, "@", "C:\\old", "other")], DONE, ["C:\\old", "other", "stock"]),
    ("HKLM", [(ENTRY_ALL, "InstallLocation", "", "own"), (STOCK_ALL, "@", "C:\\old", "own")], DONE,
     ["C:\\old", "own", "stock"]),
    ("HKLM", [(STOCK_ALL, "@", "C:\\old", "own"), (ENTRY_ALL, "InstallLocation", "C:\\other", "other")], DONE,
     ["C:\\other", "other", "ours"]),
    ("HKLM", [(ENTRY_OWN, "InstallLocation", "C:\\mine", "own")], NO, []),
    ("HKCU", [(ENTRY_OWN, "InstallLocation", "C:\\mine", "own")], DONE, ["C:\\mine", "own", "ours"]),
    ("HKCU", [(STOCK_OWN, "@", "C:\\old", "own")], DONE, ["C:\\old", "own", "stock"]),
    ("HKCU", [(ENTRY_ALL, "InstallLocation", "C:\\all", "own")], NO, []),
]


@pytest.mark.parametrize("row", RECORD_ROWS, ids=[f"{r[0]} {r[1]}" for r in RECORD_ROWS])
def test_recorded(helper, row):
    root, values, expected, answer = row
    m = helper.machine
    own = str(helper.view)
    other = "32" if own == "64" else "64"
    if m.width == 32 and any(view == "other" for *_, view in values):
        pytest.skip("a 32-bit Windows has one registry view")
    for key, name, data, view in values:
        m.put(key, name, REG_SZ, data, view=own if view == "own" else other)
    try:
        status, said, got = helper.helper_run("recorded", root)
    finally:
        for key in (ENTRY_ALL, ENTRY_OWN, STOCK_ALL, STOCK_OWN):
            for view in (own, other) if m.width == 64 else (own,):
                m.run("reg", "delete", key, "/f", f"/reg:{view}")
    want = [{"own": own, "other": other}.get(a, a) for a in answer]
    assert (status, got) == (expected, want), f"recorded {root} with {values}: {status} {got} ({said})"


def test_answer_not_written(helper):
    status, said = helper.machine.run(str(helper.helper), "--answer=C:\\no folder\\answer", "name", "C:\\x",
                                      output=True)
    assert status == FAILED, said
    assert "the answer cannot be written to C:\\no folder\\answer" in said
