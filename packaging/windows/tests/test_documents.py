"""packaging/windows/README.md as it stands: its examples, run under Wine
in a fresh prefix with the output they show compared, and its table of
exit statuses and the wait of a silent run, against statuses.h."""

import re

import pytest

import wine
from installers import Setup, nothing_left

PAGE = wine.WINDOWS / "README.md"


def examples():
    """Each bat block of the page: its commands (lines "C:\\> COMMAND") and
    the output it shows."""
    blocks = re.findall(r"^```bat\n(.*?)^```$", PAGE.read_text(), re.M | re.S)
    found = []
    for block in blocks:
        lines = block.replace("VERSION", wine.VERSION).splitlines()
        commands = [line[len("C:\\> "):] for line in lines if line.startswith("C:\\> ")]
        shown = [line for line in lines if not line.startswith("C:\\> ")]
        found.append((commands, shown))
    return found


def test_page_has_examples():
    assert len(examples()) >= 2, f"{PAGE} shows no examples to run"


@pytest.mark.parametrize("example", examples(), ids=lambda e: e[0][0][:40] if isinstance(e, tuple) else "")
def test_example(machine64, work, example):
    commands, shown = example
    s = Setup(machine64, "x64", work)
    wine.shutil.copy(s.installer, machine64.host("C:\\"))
    bat = machine64.batch("example.bat", ["@cd /d C:\\"] + ["@" + command for command in commands])
    status, said = machine64.run("cmd", "/c", bat, output=True)
    machine64.end_session()
    assert said.splitlines() == shown, f"the page shows {shown}, and the commands said {said.splitlines()}"
    wine.shutil.os.remove(machine64.host("C:\\" + s.installer.name))
    nothing_left(machine64)


def test_status_table():
    text = PAGE.read_text()
    table = text[text.index("The installer's exit status:"):]
    rows = dict(re.findall(r"^\| (\d+) \| (.*) \|$", table.split("\n\n")[1], re.M))
    statuses = wine.statuses()
    installer = {number: meaning for name, (number, meaning) in statuses.items() if not name.startswith("helper_")}
    assert sorted(int(n) for n in rows) == sorted(installer), f"the page's statuses {sorted(rows)}, not {installer}"
    for number, meaning in installer.items():
        assert rows[str(number)].startswith(meaning), f"status {number}: the page says {rows[str(number)]!r}, " \
                                                      f"statuses.h {meaning!r}"


def test_wait():
    said = re.findall(r"waits\s+up\s+to\s+(\d+)\s+seconds", PAGE.read_text())
    assert said and all(int(n) == wine.WAIT for n in said), \
        f"the page says a run waits {said} s, statuses.h {wine.WAIT}"
