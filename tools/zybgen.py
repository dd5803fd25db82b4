"""What the project's table generators share: the data file's lines, the
error a data file's fault raises, and writing the generated files or checking
that the committed ones are current."""

import argparse
import os
import sys

# The project root: the parent of this module's folder.
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class DataError(Exception):
    pass


def require(condition, message):
    if not condition:
        raise DataError(message)


def data_lines(handle, strip=False):
    """(line number, line) of every line that is neither blank nor a comment;
    the line without its end, or stripped of white space at both ends."""
    for lineno, raw in enumerate(handle, 1):
        line = raw.strip() if strip else raw.rstrip("\r\n")
        if not line.strip() or line.startswith("#"):
            continue
        yield lineno, line


def write_text(path, text, encoding):
    with open(path, "w", encoding=encoding, newline="\n") as handle:
        handle.write(text)


def source_and_target(argv, source, target):
    """The INPUT and OUTPUT arguments of a generator of one file, each by
    default its path relative to the project root."""
    return (argv[1] if len(argv) > 1 else os.path.join(ROOT, source),
            argv[2] if len(argv) > 2 else os.path.join(ROOT, target))


def generate(tool, doc, load, outputs, encoding):
    """The main program of a generator of several files:
    [--source DIR] [--out DIR] [--check]. load(source root) answers the read
    and checked data or raises DataError (exit 2); outputs are (path relative
    to the root, render(data)). With --check, exits 1 when a committed file
    differs and writes nothing."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--source", default=ROOT)
    parser.add_argument("--out")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    try:
        data = load(args.source)
    except DataError as error:
        print("%s: %s" % (tool, error), file=sys.stderr)
        return 2

    different = []
    for relative, render in outputs:
        text = render(data)
        if args.check:
            path = os.path.join(args.source, relative)
            current = open(path, encoding=encoding).read() if os.path.exists(path) else None
            if current != text:
                different.append(relative)
            continue
        path = os.path.join(args.out or args.source, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_text(path, text, encoding)
    if different:
        print("%s: out of date: %s" % (tool, " ".join(different)), file=sys.stderr)
        return 1
    return 0
