"""Generated sequences of what users do, with the invariants checked after
every step (Hypothesis's stateful testing): installs of either width, for
all users or with /CurrentUser, into the default folder, a shared one, an
odd one, or one holding the user's files; two started at once; uninstalls
by the entry's UninstallString, as Settings runs them; an install folder
deleted by hand, and made again by the user for files of theirs; PATH
edited by the user; and the installers of 1.0.0, on a machine that holds no
install yet. After every step:

- at most one install is recorded for each context, across both views;
- every entry's uninstaller exists, but where the user deleted its folder;
- each PATH holds exactly the folders that recorded installs added, after
  the user's own entries, byte for byte;
- the user's files are as the user wrote them;

and at the end, once every recorded install is uninstalled, the registry
and the files are as before the first step, but for the user's own doings.

The profiles (below) bound the sequences; CONTRIBUTING.md and
packaging/windows/README.md say how to run more. A sequence that failed is
kept in KEPT, and run again as it stands by test_kept.
"""

import os

import pytest
from hypothesis import HealthCheck, Phase, settings
from hypothesis import strategies as st
from hypothesis.stateful import RuleBasedStateMachine, initialize, invariant, precondition, rule, run_state_machine_as_test

import wine
from installers import BOTH, DONE, PATH_LEFT, STOPPED, Setup, command_line, fail, nothing_left

# CI's: a few sequences, seeded in pytest.ini, of up to 10 steps, and not
# shrunk (each step costs seconds under Wine). Hypothesis draws short
# sequences first, and longer ones after a few.
settings.register_profile("ci", max_examples=8, stateful_step_count=10, deadline=None, database=None,
                          phases=[Phase.explicit, Phase.generate],
                          suppress_health_check=list(HealthCheck))
# more of them, shrunk to the shortest sequence that fails
settings.register_profile("more", max_examples=25, stateful_step_count=20, deadline=None, database=None,
                          suppress_health_check=list(HealthCheck))
settings.load_profile(os.environ.get("HYPOTHESIS_PROFILE", "ci"))

USER_ENTRY = "C:\\Users' tools"
HOMEWORK = "C:\\homework"
FOLDERS = ["default", "C:\\shared", "C:\\Übungen für alle", "C:\\a;b", HOMEWORK]
PARTS = {"all": "sys", "own": "user"}


class Sequences(RuleBasedStateMachine):
    """The machine, and what the model says it holds: for each context the
    install recorded (its folder, or None) and whether the user deleted its
    folder; each PATH as a list of entries, the user's and the installs';
    and the user's files."""

    work = None
    folder = None
    made = 0

    def __init__(self):
        super().__init__()
        Sequences.made += 1
        self.machine = m = wine.Machine(self.work / "win64", self.folder / f"sequence{Sequences.made}", 64,
                                        self.work / "home")
        self.setups = {arch: Setup(m, arch, self.work) for arch in ("x64", "x86")}
        self.recorded = {"all": None, "own": None}
        # the user deleted its folder; the installer of 1.0.0 made it
        self.deleted = {"all": False, "own": False}
        self.stock = {"all": False, "own": False}
        self.first = m.snap("first")
        self.paths = {"sys": [wine.text(self.first.path("sys"))], "user": []}
        self.user_files = {}
        self.listing = set(m.listing())

    # what the user does

    def folder_of(self, arch, context, folder):
        s = self.setups[arch]
        if folder == "default":
            return s.folder if context == "all" else s.own_folder
        return folder

    def args_of(self, context, folder):
        args = ["/S"]
        if context == "own":
            args.append("/CurrentUser")
        if folder != "default":
            args.append(f"/D={folder}")
        return args

    def settle(self, context, where, status, before):
        """The model after a run for CONTEXT into WHERE that exited with
        STATUS: a stopped run changed nothing; an install replaced the one
        recorded for its context, and put its folder on PATH where the
        status says so."""
        if status == STOPPED:
            after = self.machine.snap("step")
            for part in set(before.raw) | set(after.raw):
                if before.raw.get(part) != after.raw.get(part):
                    fail(f"a stopped install changed {part}")
            return
        if status not in (DONE, PATH_LEFT):
            fail(f"an install into {where} exited with {status}")
        self.forget(context)
        self.recorded[context] = where
        if status == DONE:
            self.paths[PARTS[context]].append(("install", where))

    def forget(self, context):
        entries = self.paths[PARTS[context]]
        old = self.recorded[context]
        for i in reversed(range(len(entries))):
            if entries[i] == ("install", old):
                del entries[i]
                break
        self.recorded[context] = None
        self.deleted[context] = self.stock[context] = False

    @rule(arch=st.sampled_from(["x64", "x86"]), context=st.sampled_from(["all", "own"]),
          folder=st.sampled_from(FOLDERS))
    def install(self, arch, context, folder):
        where = self.folder_of(arch, context, folder)
        other = self.recorded["own" if context == "all" else "all"]
        before = self.machine.snap("step")
        users = self.holds_users_readme(where)
        status = self.setups[arch].install(*self.args_of(context, folder))
        if other is not None and other.lower() == where.lower():
            if status != STOPPED:
                fail(f"an install into {where}, which the other context holds, exited with {status}")
        if users and status != STOPPED:
            fail(f"an install into {where}, which holds the user's README.md, exited with {status}")
        self.settle(context, where, status, before)

    @rule(arches=st.tuples(st.sampled_from(["x64", "x86"]), st.sampled_from(["x64", "x86"])),
          context=st.sampled_from(["all", "own"]),
          folders=st.tuples(st.sampled_from(FOLDERS[:3]), st.sampled_from(FOLDERS[:3])))
    def two_at_once(self, arches, context, folders):
        other = self.recorded["own" if context == "all" else "all"]
        targets = [self.folder_of(a, context, f) for a, f in zip(arches, folders)]
        # a folder that the other context holds, or that holds the user's files, is refused
        refused = {where for where in targets
                   if (other is not None and where.lower() == other.lower()) or self.holds_users_readme(where)}
        runs = [(where, self.setups[a].start(*command_line(self.args_of(context, f))))
                for where, a, f in zip(targets, arches, folders)]
        statuses = [(where, run.wait(timeout=wine.TIMEOUT)) for where, run in runs]
        self.machine.end_session()
        installed = [where for where, status in statuses if status in (DONE, PATH_LEFT)]
        if any(status not in (DONE, PATH_LEFT, STOPPED) for _, status in statuses):
            fail(f"installers started at once exited with {statuses}")
        if any(where in refused for where in installed):
            fail(f"installers started at once installed into a folder that is not theirs to take: {statuses}")
        if not installed:
            if any(where not in refused for where in targets):
                fail(f"of two installers started at once, neither installed: {statuses}")
            return
        snap = self.machine.snap("step")
        found = [p for p in snap.entries() if (p == "own") == (context == "own")]
        if len(found) != 1:
            fail(f"installers started at once left entries in {found}")
        part = found[0]
        where = wine.text(snap.value(part, "InstallLocation"))
        if where not in installed:
            fail(f"installers started at once left {where} recorded, not one of {installed}")
        added = snap.value(part, "AddedToPath") == wine.dword(1)
        self.forget(context)
        self.recorded[context] = where
        if added:
            self.paths[PARTS[context]].append(("install", where))

    def uninstallable(self):
        return [c for c in self.recorded if self.recorded[c] and not self.deleted[c] and not self.stock[c]]

    @precondition(lambda self: self.uninstallable())
    @rule(data=st.data())
    def uninstall(self, data):
        self.uninstall_context(data.draw(st.sampled_from(self.uninstallable())))

    def uninstall_context(self, context):
        """The uninstall as Settings runs it, the entry's UninstallString, but
        silent (/S), since nothing clicks its page here."""
        snap = self.machine.snap("step")
        part = next(p for p in snap.entries() if (p == "own") == (context == "own"))
        command = wine.text(snap.value(part, "UninstallString"))
        program, _, args = command[1:].partition('"')
        status = self.machine.run(program, "/S", *args.split())
        self.machine.end_session()
        if status != DONE:
            fail(f"{command} exited with {status}")
        if self.machine.host(program).exists():
            fail(f"{command} left itself")
        self.forget(context)

    @precondition(lambda self: any(self.recorded[c] and not self.deleted[c] for c in self.recorded))
    @rule(data=st.data())
    def delete_by_hand(self, data):
        context = data.draw(st.sampled_from([c for c in self.recorded if self.recorded[c] and not self.deleted[c]]))
        where = self.recorded[context]
        host = self.machine.host(where)
        if len(where) > 3 and host.exists():
            wine.shutil.rmtree(host)
            self.deleted[context] = True

    def holds_users_readme(self, where):
        """whether WHERE holds a README.md of the user's (a file under a name
        the install writes) and no install of ours"""
        return (where + "\\README.md") in self.user_files and not self.machine.host(where + "\\Uninstall.exe").exists()

    @precondition(lambda self: self.made_again_candidates())
    @rule(data=st.data())
    def make_again(self, data):
        """The user makes a deleted install folder again, for files of theirs
        under the install's names."""
        where = data.draw(st.sampled_from(self.made_again_candidates()))
        host = self.machine.host(where)
        host.mkdir(parents=True)
        for name in ("README.md", "TULK.exe"):
            (host / name).write_bytes(f"the user's own {name}\r\n".encode())
            self.user_files[where + "\\" + name] = f"the user's own {name}\r\n".encode()

    def made_again_candidates(self):
        return sorted({self.recorded[c] for c in self.recorded
                       if self.recorded[c] and self.deleted[c] and len(self.recorded[c]) > 3
                       and not self.machine.host(self.recorded[c]).exists()})

    @rule(part=st.sampled_from(["sys", "user"]), add=st.booleans())
    def edit_path(self, part, add):
        entries = self.paths[part]
        if add:
            entries.append(USER_ENTRY)
        elif USER_ENTRY in entries:
            del entries[len(entries) - 1 - entries[::-1].index(USER_ENTRY)]
        else:
            return
        key = wine.SYSTEM_ENVIRONMENT if part == "sys" else wine.USER_ENVIRONMENT
        kind = wine.REG_EXPAND_SZ
        current = self.machine.snap("step").path(part)
        if current is not None:
            kind = current[0]
        self.machine.put(key, "Path", kind, self.joined(part))

    @precondition(lambda self: self.recorded == {"all": None, "own": None})
    @rule(arch=st.sampled_from(["x64", "x86"]))
    def released(self, arch):
        s = self.setups[arch]
        if s.run_released("/S") != DONE:
            fail("the installer of 1.0.0 failed")
        self.recorded["all"] = s.folder
        self.stock["all"] = True
        self.paths["sys"].append(("install", s.folder))

    @initialize()
    def homework(self):
        """A folder of the user's holding a README.md of theirs."""
        folder = self.machine.host(HOMEWORK)
        folder.mkdir()
        (folder / "README.md").write_bytes(b"my notes\r\n")
        self.user_files[HOMEWORK + "\\README.md"] = b"my notes\r\n"

    # the invariants

    def joined(self, part):
        return ";".join(e if isinstance(e, str) else e[1] for e in self.paths[part] if e != "")

    @invariant()
    def holds(self):
        self.check(self.machine.snap("check"))

    def check(self, snap):
        self.one_install_each(snap)
        self.paths_as_recorded(snap)
        self.user_files_untouched()

    def one_install_each(self, snap):
        alls = [p for p in snap.entries() if p != "own"]
        if len(alls) > 1:
            fail(f"entries for all users in {alls}")
        for context in ("all", "own"):
            part = "own" if context == "own" else (alls[0] if alls else None)
            entry = snap.values(part) if part else None
            stock = any(p.startswith("stock") for p in snap.raw if (p == "stock_own") == (context == "own"))
            want = self.recorded[context]
            if want is None:
                if entry is not None or stock:
                    fail(f"an install is recorded for {context}, where none should be")
                continue
            if entry is None:
                fail(f"no install is recorded for {context}, where {want} should be")
            if self.stock[context]:
                continue
            got = wine.text(entry["installlocation"])
            if got != want:
                fail(f"the install recorded for {context} is in {got}, not {want}")
            program = wine.text(entry["uninstallstring"])[1:].partition('"')[0]
            if not self.deleted[context] and not self.machine.host(program).is_file():
                fail(f"the entry for {context} names {program}, which is not there")

    def paths_as_recorded(self, snap):
        for part in BOTH:
            value = snap.path(part)
            got = "" if value is None else wine.text(value)
            if got != self.joined(part):
                fail(f"{part} PATH is {got!r}, not {self.joined(part)!r}")

    def user_files_untouched(self):
        for path, content in self.user_files.items():
            host = self.machine.host(path)
            if not host.is_file() or host.read_bytes() != content:
                fail(f"the user's {path} was changed")

    def teardown(self):
        """Every recorded install uninstalled (one whose folder was deleted by
        hand, or that the installer of 1.0.0 made, replaced first by an
        install for its context), and then nothing of the programs anywhere."""
        try:
            for context in ("all", "own"):
                if self.recorded[context] and (self.deleted[context] or self.stock[context]):
                    before = self.machine.snap("step")
                    status = self.setups["x64"].install(*self.args_of(context, "default"))
                    self.settle(context, self.folder_of("x64", context, "default"), status, before)
                if self.recorded[context]:
                    self.uninstall_context(context)
            end = self.machine.snap("end")
            for part in end.raw:
                if part not in BOTH:
                    fail(f"{part} is left after every install was uninstalled")
            self.check(end)
            nothing_left(self.machine)
            users = {wine.Path(path[3:].replace("\\", "/")) for path in self.user_files}
            users |= {p for path in users for p in path.parents if str(p) != "."}
            extra = set(self.machine.listing()) - self.listing - {str(p) for p in users}
            if extra:
                fail(f"left after every install was uninstalled: {sorted(extra)[:5]}")
        finally:
            self.machine.close()


def run_sequences(work, folder, steps=None):
    """Generated sequences; or with STEPS, those steps alone, checked after
    each."""
    Sequences.work, Sequences.folder = work, folder
    if steps is None:
        run_state_machine_as_test(Sequences)
        return
    state = Sequences()
    try:
        state.homework()
        for name, arguments in steps:
            getattr(state, name)(**arguments)
            state.holds()
    finally:
        state.teardown()


def test_sequences(work, tmp_path):
    run_sequences(work, tmp_path)


# Sequences that failed once, as Hypothesis printed them, shortened: each a
# list of (rule, arguments).
KEPT = [
    [("install", dict(arch="x64", context="all", folder="default")),
     ("install", dict(arch="x86", context="all", folder="default"))],
    [("install", dict(arch="x86", context="all", folder="default")),
     ("install", dict(arch="x64", context="own", folder="C:\\Program Files (x86)\\exercises"))],
    # the profile "more" with seed 38 found this one in the tests themselves:
    # the file that set PATH was left on C:
    [("edit_path", dict(part="user", add=True))],
]


@pytest.mark.parametrize("steps", KEPT, ids=[str(i) for i in range(len(KEPT))])
def test_kept(work, tmp_path, steps):
    run_sequences(work, tmp_path, steps)
