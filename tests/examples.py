#!/usr/bin/env python3
"""Runs the command examples of the documents with cram.

    examples.py --cram CRAM --programs DIR --work DIR DOCUMENT...

A Markdown document's examples are its code blocks fenced as ```console; a
manual page's are the lines between .nf and .fi in its EXAMPLE section,
with roff's escapes read as man shows them. In an example, a line that
starts with "$ " is a command, one that starts with "> " goes on with it,
and every other line is what the commands before it print, standard error
included. Each example becomes a cram test of its own, run in a fresh
folder with the programs of DIR first on PATH, and its shown output must
be what the commands print, byte for byte. The tests are written into the
work folder, emptied first, so that a failing one can be read there and
run again by hand.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

# roff's escapes that the manual pages' examples use, as man shows them
ROFF = {r"\(aq": "'", r"\(dq": '"', r"\e": "\\", r"\-": "-", r"\&": ""}


def markdown_examples(text):
    """(line, lines) of each ```console block: its first line's number and its lines"""
    examples, block, start = [], None, 0
    for number, line in enumerate(text.splitlines(), 1):
        if block is None:
            if line.strip() == "```console":
                block, start = [], number + 1
        elif line.strip() == "```":
            examples.append((start, block))
            block = None
        else:
            block.append(line)
    if block is not None:
        raise ValueError(f"line {start - 1}: a ```console block that does not end")
    return examples


def unescape(line, number):
    def one(match):
        if match.group(0) not in ROFF:
            raise ValueError(f"line {number}: the escape {match.group(0)} is not read here")
        return ROFF[match.group(0)]

    return re.sub(r"\\\(..|\\.", one, line)


def manual_examples(text):
    """(line, lines) of the EXAMPLE section's .nf ... .fi blocks"""
    examples, block, section, start = [], None, "", 0
    for number, line in enumerate(text.splitlines(), 1):
        if line.startswith(".SH "):
            section = line[4:].strip().strip('"')
        elif section != "EXAMPLE":
            continue
        elif line == ".nf":
            block, start = [], number + 1
        elif line == ".fi" and block is not None:
            examples.append((start, block))
            block = None
        elif block is not None:
            if line.startswith("."):
                raise ValueError(f"line {number}: a request inside an example: {line}")
            block.append(unescape(line, number))
    return examples


def cram_test(document, line, lines):
    """the text of the cram test for one example"""
    test = [f"The example at {document}:{line}."]
    for text in lines:
        if not text.startswith(("$ ", "> ")) and not test[1:]:
            raise ValueError(f"{document}:{line}: the example starts with output, not a command")
        test.append("  " + text if text else "  ")
    return "\n".join(test) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cram", required=True)
    parser.add_argument("--programs", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("documents", nargs="+")
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    tests = []
    for document in args.documents:
        with open(document, encoding="utf-8") as f:
            text = f.read()
        name = os.path.basename(document)
        try:
            found = manual_examples(text) if re.search(r"\.\d$", document) else markdown_examples(text)
        except ValueError as e:
            sys.exit(f"{document}: {e}")
        if not found:
            sys.exit(f"{document} shows no command example")
        for line, lines in found:
            try:
                text = cram_test(name, line, lines)
            except ValueError as e:
                sys.exit(str(e))
            path = os.path.join(args.work, f"{name}.{line:04d}.t")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            tests.append(path)

    env = dict(os.environ, PATH=os.path.abspath(args.programs) + os.pathsep + os.environ["PATH"])
    # sh, which names the signal that ended a command as a terminal shows it
    status = subprocess.call([args.cram, "--shell=/bin/sh", *tests], env=env)
    print(f"{len(tests)} examples of {', '.join(args.documents)}", file=sys.stderr)
    sys.exit(status)


if __name__ == "__main__":
    main()
