"""What every test of the Windows installers shares: the installers where
CONTRIBUTING.md's package commands make them (build-package-windows-x64/
and build-package-windows-x86/, or as EXERCISES_WINDOWS_BUILDS names the
folders: wine.windows_build), a new Wine prefix of each width, made once
for the run, and the installers of 1.0.0, built once from the project's
history; and for each test a fresh copy of a prefix, removed at its end.

Under pytest-xdist the first process makes the prefixes and the installers
of 1.0.0 before the others start, and tells them where (EXERCISES_WINE_WORK).
"""

import os
import shutil
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import pytest

import wine
from installers import RELEASED, Setup

WORK = "EXERCISES_WINE_WORK"


def pytest_addoption(parser):
    parser.addoption("--arch", action="append", choices=["x64", "x86"],
                     help="the installers to try (both where not given)")


def arches(config):
    return config.getoption("--arch") or ["x64", "x86"]


def released_build(work, arch):
    """The installer of 1.0.0 that CPack's stock script made, built from the
    project's history, for the upgrade that users of it meet."""
    source = work / "released-source"
    build = work / "released" / arch
    with open(work / f"released-{arch}.log", "wb") as log:
        for command in (["cmake", "--preset", f"windows-{arch}", "-B", str(build), "-DBUILD_TESTING=OFF"],
                        ["cmake", "--build", str(build), "--target", "package"]):
            subprocess.run(command, cwd=source, stdout=log, stderr=subprocess.STDOUT, check=True)


def pytest_configure(config):
    if os.environ.get(WORK) or hasattr(config, "workerinput") or config.option.collectonly:
        return
    work = Path(tempfile.mkdtemp(prefix="installers."))
    os.environ[WORK] = str(work)
    config.exercises_work = work
    home = work / "home"
    home.mkdir()
    if subprocess.run(["git", "-C", str(wine.REPO), "cat-file", "-e", RELEASED.commit + "^{commit}"],
                      stderr=subprocess.DEVNULL).returncode != 0:
        raise pytest.UsageError(f"no commit {RELEASED.commit} in the history: the tests need a clone of the project")
    (work / "released-source").mkdir()
    archive = subprocess.Popen(["git", "-C", str(wine.REPO), "archive", RELEASED.commit], stdout=subprocess.PIPE)
    subprocess.run(["tar", "-x", "-C", str(work / "released-source")], stdin=archive.stdout, check=True)
    archive.stdout.close()
    if archive.wait() != 0:
        raise pytest.UsageError(f"git archive {RELEASED.commit} failed")
    widths = {"x64": ["win64"], "x86": ["win32", "win64"]}
    templates = sorted({t for arch in arches(config) for t in widths[arch]} | {"win64"})
    with ThreadPoolExecutor() as pool:
        jobs = [pool.submit(wine.make_template, work / t, "x86" if t == "win32" else "x64", home) for t in templates]
        jobs += [pool.submit(released_build, work, arch) for arch in ("x64", "x86")]
        for job in jobs:
            job.result()


def pytest_unconfigure(config):
    work = getattr(config, "exercises_work", None)
    if work:
        shutil.rmtree(work, ignore_errors=True)


def pytest_sessionfinish(session, exitstatus):
    work = getattr(session.config, "exercises_work", None)
    if not work:
        return
    written = [str(p) for p in (work / "home").rglob("*")]
    if written:
        print("\nWine wrote into the home folder:\n  " + "\n  ".join(written))
        session.exitstatus = 1


def pytest_collection_modifyitems(items):
    """The generated sequences first: the longest test, which the others
    then run beside."""
    items.sort(key=lambda item: not item.nodeid.startswith("test_sequences.py::"))


def pytest_generate_tests(metafunc):
    if "arch" in metafunc.fixturenames:
        metafunc.parametrize("arch", arches(metafunc.config), scope="module")


@pytest.fixture
def work():
    return Path(os.environ[WORK])


@pytest.fixture
def machine(work, tmp_path, arch):
    """A fresh prefix of the arch's own width."""
    m = wine.Machine(work / ("win32" if arch == "x86" else "win64"), tmp_path, 32 if arch == "x86" else 64,
                     work / "home")
    yield m
    m.close()


@pytest.fixture
def machine64(work, tmp_path):
    """A fresh 64-bit prefix, where installers of both widths run."""
    m = wine.Machine(work / "win64", tmp_path, 64, work / "home")
    yield m
    m.close()


@pytest.fixture
def machine32(work, tmp_path):
    """A fresh 32-bit prefix, made where the x86 installers are tried."""
    if not (work / "win32").exists():
        pytest.skip("no 32-bit prefix: the x86 installers are not tried in this run")
    m = wine.Machine(work / "win32", tmp_path, 32, work / "home")
    yield m
    m.close()


@pytest.fixture
def setup(machine, arch, work):
    """The arch's installer on a prefix of its own width."""
    return Setup(machine, arch, work)
