#!/usr/bin/env python3
"""Checks the figures that the documents state against the programs.

    facts.py --programs DIR [--list] ROOT

Each fact here is taken from the sources under ROOT or from a run of the
built programs in DIR, never written here: quenvar's top value, its
table's size and the pages it touches, ZORV's answer, the bytes that a
manual page shows, how a message shows a token, the Integer's range, and
the like. Each place that states one (the documents, the manual pages, the
package's description, the benchmark, and the comments of the sources and
the tests) is found by a pattern, and its figure compared with the fact.
Every place that differs is reported as FILE:LINE, and so is a file in
which a pattern finds no place where it must (a place reworded would go
unchecked); all at once, and then the check fails. --list lists every
place checked, with what it states.
"""

import argparse
import bisect
import glob
import math
import os
import re
import resource
import subprocess
import sys
import tempfile

ROFF = {r"\(dq": '"', r"\(aq": "'", r"\(mu": "×", r"\(<=": "≤", r"\-": "-", r"\e": "\\", r"\&": "",
        r"\fB": "", r"\fI": "", r"\fR": "", r"\fP": ""}
NUMBERS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"]


class Text:
    """a file as the patterns read it: a manual page with roff's escapes read,
    a C++ file with each line's indent and // taken off, so that a comment
    reads on across its lines"""

    def __init__(self, root, path):
        self.path = path
        with open(os.path.join(root, path), encoding="utf-8") as f:
            lines = f.read().split("\n")
        if path.endswith(".1"):
            escape = re.compile(r"\\\(..|\\f.|\\.")
            lines = [escape.sub(lambda m: ROFF.get(m.group(0), m.group(0)), line) for line in lines]
        elif path.endswith((".cpp", ".h")):
            lines = [re.sub(r"^\s*(//\s?)?", "", line) for line in lines]
        self.text = "\n".join(lines)
        self.starts = [0]
        for line in lines[:-1]:
            self.starts.append(self.starts[-1] + len(line) + 1)

    def line(self, offset):
        return bisect.bisect_right(self.starts, offset)


def flex(pattern):
    """the pattern with each space standing for any white space, a line end included"""
    return pattern.replace(" ", r"\s+")


class Check:
    def __init__(self, root, listing):
        self.root = root
        self.listing = listing
        self.texts = {}
        self.faults = []
        self.places = 0

    def files(self, *patterns):
        found = []
        for p in patterns:
            found += sorted(os.path.relpath(f, self.root) for f in glob.glob(os.path.join(self.root, p)))
        return found

    def report(self):
        """prints the faults in the order of their files and lines, and
        returns the exit status"""
        def place(fault):
            where = fault.split(": ", 1)[0].split(":")
            return where[0], int(where[1]) if len(where) > 1 else 0
        for fault in sorted(self.faults, key=place):
            print(fault)
        print(f"{self.places} places in {len(self.texts)} files checked against the programs; "
              f"{len(self.faults)} faults")
        return 1 if self.faults else 0

    def text(self, path):
        if path not in self.texts:
            self.texts[path] = Text(self.root, path)
        return self.texts[path]

    def fault(self, where, what):
        self.faults.append(f"{where}: {what}")

    def places_of(self, what, files, pattern, expect, required=()):
        """each match of pattern (spaces stand for any white space) in files,
        given to expect, which returns what is wrong with it or None; each
        file of required must hold one at least"""
        regex = re.compile(flex(pattern))
        for path in files:
            t = self.text(path)
            found = 0
            for m in regex.finditer(t.text):
                found += 1
                self.places += 1
                if self.listing:
                    print(f"{path}:{t.line(m.start())}: {what}: {' '.join(m.group(0).split())}")
                wrong = expect(m)
                if wrong:  # at the line of the first figure found
                    at = next(m.start(i) for i in range(1, len(m.groups()) + 1) if m.start(i) >= 0)
                    self.fault(f"{path}:{t.line(at)}", f"{what}: {wrong}")
            if not found and path in required:
                self.fault(path, f"{what}: stated nowhere here (the check looks for /{pattern}/): "
                                 "state it so again, or change tests/facts.py with it")

    def same(self, what, files, pattern, want, required=(), group=1):
        """each match's group must read want"""
        def expect(m):
            said = m.group(group)
            return None if said == str(want) else f"says {said}, where the programs give {want}"
        self.places_of(what, files, pattern, expect, required)


def source_number(root, file, name):
    m = re.search(rf"(?:#define {name} | {name} = )(-?\d+)", source_text(root, file))
    if not m:
        sys.exit(f"facts.py: src/{file} gives no number to {name}")
    return int(m.group(1))


def source_text(root, file):
    with open(os.path.join(root, "src", file), encoding="utf-8") as f:
        return f.read()


def source_list(root, file, name):
    m = re.search(rf"\b{name}\[\] = \{{([^}}]*)\}}|enum {name} \{{([^}}]*)\}}", source_text(root, file))
    if not m:
        sys.exit(f"facts.py: src/{file} has no list {name}")
    return [x.strip() for x in (m.group(1) or m.group(2)).split(",")]


class Programs:
    """runs the built programs, each in a fresh folder, with no standard
    input and no arguments"""

    def __init__(self, root, folder):
        self.folder = os.path.abspath(folder)
        self.files = {}
        for source in sorted(glob.glob(os.path.join(root, "src", "*.cpp"))):
            with open(source, encoding="utf-8") as f:
                line = re.search(r"const char \*const name = .*", f.read()).group(0)
            name = re.search(r'name = "([^"]*)"', line).group(1)
            given = re.search(r'\*const in = "([^"]*)"', line)
            self.files[name] = (given.group(1) if given else None, re.search(r'\*const out = "([^"]*)"', line).group(1))

    def run(self, name, input_bytes=None, address_space=None):
        """(status, the output file's bytes, standard error) of one run"""
        given, out = self.files[name]
        with tempfile.TemporaryDirectory() as work:
            if input_bytes is not None:
                with open(os.path.join(work, given), "wb") as f:
                    f.write(input_bytes)
            limit = None
            if address_space:
                limit = lambda: resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))
            p = subprocess.run([os.path.join(self.folder, name)], cwd=work, stdin=subprocess.DEVNULL,
                               capture_output=True, preexec_fn=limit, timeout=60)
            path = os.path.join(work, out)
            output = open(path, "rb").read() if os.path.exists(path) else None
            return p.returncode, output, p.stderr.decode("latin-1")


def shown(programs, token):
    """the quote and the text by which TULK's message shows token, the one
    value of a list"""
    status, _, err = programs.run("TULK", b"1\n" + token + b"\n")
    m = re.search(r"is not an integer: (.)(.*)\1\n$", err)
    if status != 1 or not m:
        sys.exit(f"facts.py: TULK on the value {token!r} says {err!r}, not ... is not an integer: QUOTE TEXT QUOTE")
    return m.group(1), m.group(2)


def count_of_programs(c, programs):
    """as many as src/ holds, in the README's first line"""
    count = len(programs.files)
    c.same("the number of programs", ["README.md"], r"(?m)^(\w+) small command-line programs",
           NUMBERS[count].capitalize() if count < len(NUMBERS) else count, required=["README.md"])


def integer_range(c, root, docs):
    """from the input rules"""
    want = source_number(root, "TULK.cpp", "lowest"), source_number(root, "TULK.cpp", "highest")

    def expect(m):
        said = int(m.group(1).replace("−", "-")), int(m.group(2))
        return None if said == want else f"says {said[0]} and {said[1]}, where the source gives {want[0]} and {want[1]}"
    c.places_of("the Integer's range", docs, r"([−-]\d{6,}) (?:to|or above) (\d{6,})", expect, required=["README.md"])


def token_display(c, root, programs, docs, code, pages):
    """how a message shows a token that is not an integer: its quote, the
    bytes it shows as \\xHH (each byte but white space tried, as many at a
    time as a message shows), how many bytes, and what follows them"""
    shown_bytes = source_number(root, "TULK.cpp", "shown_bytes")
    quote = shown(programs, b"x")[0]
    candidates = [b for b in range(256) if b not in b" \t\n\v\f\r"]
    escaped, kept = set(), set()
    for i in range(0, len(candidates), shown_bytes - 1):
        chunk = candidates[i:i + shown_bytes - 1]
        text = shown(programs, b"x" + bytes(chunk))[1][1:]
        pieces = re.findall(r"\\x[0-9A-F]{2}|.", text)
        if len(pieces) != len(chunk):
            sys.exit(f"facts.py: TULK shows the bytes {bytes(chunk)!r} as {text}, not one piece for each")
        for b, piece in zip(chunk, pieces):
            (escaped if piece == f"\\x{b:02X}" else kept).add(b)
    want = chr(min(kept)), chr(max(kept)), sorted(chr(b) for b in escaped if min(kept) < b < max(kept))

    def escapes(m):
        said = m.group(1), m.group(2), sorted({m.group(3), m.group(4)})
        return None if said == want else (
            f"says outside {said[0]} to {said[1]} and {' and '.join(said[2])}, where TULK shows as \\xHH "
            f"the bytes outside {want[0]} to {want[1]} and {' and '.join(want[2])}")
    holders = [p for p in c.files("src/*.cpp") if "// BEGIN input rules:" in source_text(root, os.path.basename(p))]
    c.places_of("the bytes a message shows as \\xHH", docs + code,
                r"outside `?(\S)`? to `?(\S)`?, and `?(\S)`? and `?(\S)`?, as `?\\xHH", escapes,
                required=["README.md"] + holders)
    c.same("the quote around a shown token", docs + code, r"is not an integer: \\?(.)", quote,
           required=["README.md"] + [pages[p] for p in pages if p != "ZORV"])
    ellipsis = shown(programs, b"y" * (shown_bytes + 1))[1][shown_bytes:]

    def longer(m):
        said = int(m.group(1)), int(m.group(2)), m.group(3)
        return None if said == (shown_bytes, shown_bytes, ellipsis) else \
            f"says more than {said[0]}, its first {said[1]} and {said[2]}, where TULK shows {shown_bytes} " \
            f"and {ellipsis}"
    c.places_of("the bytes a message shows of a longer token", docs,
                r"more than (\d+) bytes by its first (\d+) and then `([^`]*)`", longer, required=["README.md"])


def quenvar_table(c, root, programs, docs, user_docs, code, pages):
    """quenvar's values, its table of a counter for each, 4 bytes each, and
    the share of its pages that huge_from values spread over it touch"""
    max_value = source_number(root, "quenvar.cpp", "max_value")
    huge_from = source_number(root, "quenvar.cpp", "huge_from")
    table_bytes = (max_value + 1) * 4
    page = pages["quenvar"]
    c.same("quenvar's top value", docs + code, r"outside 0\.\.(\d+)", max_value, required=["README.md", page])
    c.same("quenvar's top value", user_docs, r"from 0 to (\d+)", max_value, required=["README.md", page])
    # its size in MB as its message says it, where the table cannot be had;
    # every figure in MB of the users' documents is that one
    status, _, err = programs.run("quenvar", b"1\n1\n", address_space=table_bytes)
    m = re.search(r"no memory for the count table \((\d+) MB\)", err)
    if status != 1 or not m:
        sys.exit(f"facts.py: quenvar under an address-space limit of its table's {table_bytes} bytes says {err!r}")
    c.same("quenvar's table in MB", user_docs, r"(\d+) MB\b", m.group(1), required=["README.md", page])
    # and every one in KiB is the table's, or an address-space limit to
    # allow, under which quenvar runs its example and which is within a
    # tenth above the table; but libc++'s reads of a FIFO
    table_kib = round(table_bytes / 1024)

    def kib(m):
        said = int(m.group(2))
        if not m.group(1):
            return None if said == table_kib else f"says {said} KiB, where quenvar's table is {table_kib} KiB"
        if programs.run("quenvar", b"7\n5 3 5 0 3 5 9\n", address_space=said * 1024)[0] != 0:
            return f"says to allow {said} KiB, under which quenvar fails on its example (its table is {table_kib} KiB)"
        if said > table_kib * 1.1:
            return f"says to allow {said} KiB, far above the {table_kib} KiB of quenvar's table"
        return None
    c.places_of("quenvar's table in KiB", user_docs, r"(allow (?:some )?)?(\d+) KiB(?! at a time)", kib,
                required=["docs/judges.md"])
    c.same("quenvar's table in KiB", code, r"(\d+) KiB in use", table_kib)
    fifths = round(5 * (1 - (1 - 1 / math.ceil(table_bytes / 4096)) ** huge_from))
    c.same("the values from which quenvar asks for huge pages", ["CONTRIBUTING.md"] + code,
           r"(\d+) random values touch \w+ in five", huge_from, required=["CONTRIBUTING.md", "src/quenvar.cpp"])
    c.same(f"the 4 KiB pages of quenvar's table that {huge_from} random values touch", ["CONTRIBUTING.md"] + code,
           r"\d+ random values touch (\w+) in five", NUMBERS[fifths])


def hexes(data):
    return " ".join(f"{b:02X}" for b in data)


def zorv_answer(c, programs, pages):
    """its two sums, a line each, as written out (1 - 2 + 3 ..., 1! + 2!
    ...), as their values, in hex, and as the benchmark expects them"""
    status, answer, err = programs.run("ZORV")
    sums = answer.decode().split("\n") if status == 0 and answer else []
    if len(sums) != 2:
        sys.exit(f"facts.py: ZORV wrote {answer!r}, status {status}, {err!r}: not two lines")
    alternating, factorials = int(sums[0]), int(sums[1])
    places = c.files("README.md", pages["ZORV"], "packaging/description", "src/ZORV.cpp")

    def alternate(k):
        return k if k % 2 else -k

    def series(value, term):
        def expect(m):
            terms = [int(t) for t in re.findall(r"\d+", m.group(1))]
            if terms != list(range(1, len(terms) + 1)):
                return f"writes the terms {terms}, not 1 to {len(terms)}"
            said = sum(term(k) for k in terms)
            if said != value:
                return f"sums 1 to {len(terms)} to {said}, where ZORV writes {value}"
            if m.group(2) and int(m.group(2)) != value:
                return f"says = {m.group(2)}, where ZORV writes {value}"
            return None
        return expect
    c.places_of("ZORV's alternating sum", places,
                r"(?<![\w!])(1(?: [−-] \d+ \+ \d+)+(?: [−-] \d+)?)(?! ?!)(?: = (\d+))?",
                series(alternating, alternate), required=places)
    c.places_of("ZORV's factorial sum", places, r"(1!(?: \+ \d+!)+)(?: = (\d+))?", series(factorials, math.factorial),
                required=places)

    def up_to(m):
        n = int(m.group(1))
        said = sum(map(alternate, range(1, n + 1))), sum(map(math.factorial, range(1, n + 1)))
        return None if said == (alternating, factorials) else \
            f"says 1 to {n}, whose sums are {said[0]} and {said[1]}, not ZORV's"
    c.places_of("ZORV's terms", places, r"the factorial sum of 1 to (\d+)", up_to, required=[pages["ZORV"]])
    c.same("ZORV's alternating sum", places, r"the alternating sum (\d+)(?!\d|!| [−+-] )", alternating,
           required=["README.md"])
    c.same("ZORV's factorial sum", places, r"the factorial sum (\d+)(?!\d|!| [−+-] )", factorials,
           required=["README.md"])
    c.same("ZORV's answer", ["bench/run"], r"printf '([^']*)' >\"\$work/expected/zorv\"",
           answer.decode().replace("\n", "\\n"), required=["bench/run"])
    c.same("ZORV's answer in hex", [pages["ZORV"]], r"the bytes ((?:[0-9A-F]{2} )+[0-9A-F]{2}) \(hex\)", hexes(answer),
           required=[pages["ZORV"]])
    c.same("ZORV's answer in hex, on Windows", [pages["ZORV"]], r"CR LF: ((?:[0-9A-F]{2} )+[0-9A-F]{2})",
           hexes(answer.replace(b"\n", b"\r\n")), required=[pages["ZORV"]])


def page_bytes(c, programs, pages):
    """the bytes that a page shows in hex: a word's, and a program's output
    for the values the page names"""
    c.places_of("a word in hex", list(pages.values()), r"((?:[0-9A-F]{2} )*[0-9A-F]{2}) \(\"([^\"]+)\"\)",
                lambda m: None if m.group(1) == hexes(m.group(2).encode()) else f"says {m.group(1)} for {m.group(2)}")
    for name, page in pages.items():
        def output(m, name=name):
            values = m.group(1).split()
            status, written, _ = programs.run(name, f"{len(values)}\n{' '.join(values)}\n".encode())
            return None if status == 0 and m.group(2) == hexes(written) else \
                f"says {m.group(2)}, where {name} writes {hexes(written or b'')} for {' '.join(values)}"
        c.places_of(f"{name}'s output in hex", [page],
                    r"For the values ([\d ]+?) the file holds the bytes ((?:[0-9A-F]{2} )+[0-9A-F]{2}) \(hex\)", output)


def tulk_steps(c, root, pages):
    """the candidates that a step of each vector path of TULK's divisor
    test takes: its lanes, times the vectors a step"""
    lanes = dict(zip(source_list(root, "TULK.cpp", "Path"), map(int, source_list(root, "TULK.cpp", "lanes"))))
    m = re.search(r"step = (\d+) \* lanes\[path\]", source_text(root, "TULK.cpp"))
    if not m:
        sys.exit("facts.py: src/TULK.cpp has no step = N * lanes[path]")
    want = tuple(int(m.group(1)) * lanes[p] for p in ("avx512_path", "avx2_path", "neon_path"))

    def expect(m):
        said = tuple(map(int, m.groups()))
        return None if said == want else f"says {said}, where TULK.cpp's lanes give {want}"
    c.places_of("the candidates a step of TULK's divisor test", [pages["TULK"]],
                r"runs (\d+) or (\d+) candidates a step on processors with AVX-512 or AVX2,[^.]* and (\d+) with NEON",
                expect, required=[pages["TULK"]])


def opening(c, root, programs, user_docs):
    """the programs that open both files before they read (those that hold
    the text opens), and those that hold one file at a time"""
    both = sorted(n for n in programs.files if "// BEGIN opens:" in source_text(root, n + ".cpp"))
    one = sorted(set(programs.files) - set(both))

    def names(want):
        return lambda m: None if sorted(m.group(1).split(" and ")) == want else \
            f"names {m.group(1)}, where those that do are {' and '.join(want)}"
    c.places_of("the programs that open both files before they read", user_docs,
                r"(\w+(?: and \w+)*) open both files before they read", names(both), required=["docs/judges.md"])
    c.places_of("the programs that hold one file at a time", user_docs,
                r"(\w+(?: and \w+)*), which hold one file at a time", names(one), required=["docs/judges.md"])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--programs", required=True)
    parser.add_argument("--list", action="store_true", help="list every place checked")
    parser.add_argument("root")
    args = parser.parse_args()
    root = args.root
    programs = Programs(root, args.programs)
    c = Check(root, args.list)
    user_docs = c.files("README.md", "docs/judges.md", "man/*.1", "packaging/description")
    docs = user_docs + c.files("CONTRIBUTING.md")
    code = c.files("src/*.cpp", "tests/*.cpp", "tests/*.h")
    pages = {os.path.basename(p)[:-2]: p for p in c.files("man/*.1")}

    count_of_programs(c, programs)
    integer_range(c, root, docs)
    token_display(c, root, programs, docs, code, pages)
    quenvar_table(c, root, programs, docs, user_docs, code, pages)
    zorv_answer(c, programs, pages)
    page_bytes(c, programs, pages)
    tulk_steps(c, root, pages)
    # the read block, in KiB
    c.same("the read block in KiB", docs + code, r"(\d+) KiB(?: read|, which a build may set)",
           source_number(root, "TULK.cpp", "BLOCK_BYTES") // 1024)
    opening(c, root, programs, user_docs)
    # CONTRIBUTING's Layout names every file of .ci/
    layout = c.text("CONTRIBUTING.md").text.split("\n## Layout\n", 1)[-1].split("\n## ", 1)[0]
    for path in c.files(".ci/*"):
        if f"`{path}`" not in layout:
            c.fault("CONTRIBUTING.md", f"its Layout does not name {path}")
    sys.exit(c.report())


if __name__ == "__main__":
    main()
