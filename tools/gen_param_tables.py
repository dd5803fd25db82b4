#!/usr/bin/env python3
"""Generates the configuration-parameter tables from tools/param_tables.txt.

Checks the counts and invariants the tables must keep and writes:

  engn/sqf/sqlf_param_info_generated.cpp    descriptor tables of the database
                                            manager's and a database's parameters
  sysconfig/zybincfgtables_generated.cpp    the configuration handler's tables of
                                            parameters and registry variables

Usage: gen_param_tables.py [--source DIR] [--out DIR] [--check]
  --source DIR  project root holding tools/param_tables.txt (default: this
                script's parent directory)
  --out DIR     write the outputs under DIR instead of the project root
  --check       compare with the files in the project root; exit 1 on a
                difference, write nothing
Exits 2 with a message when the data breaks an invariant.
"""

import os
import re
import sys

from zybgen import DataError, data_lines, generate, require

DATA = os.path.join("tools", "param_tables.txt")
ROWS = {"dbm": 111, "db": 105, "configVars": 86, "rspEnvVars": 136}
# Names that stand in two rows, and nowhere else a repeated name.
DUPLICATE_NAMES = {
    "dbm": set(), "db": {"Locklist", "Dft_queryopt", "Logfilsiz"},
    "configVars": set(), "rspEnvVars": {"TIRV_BACKUP_DIR_NAME", "ZYBHALVERD_IN_APP_PROCESS"},
}
LARGEST_TOKEN = {"dbm": 1005, "db": 1006}
CONFIG_MASKS = {0x3, 0x7, 0xB, 0x1F}
ENV_VAR_MASKS = {0x1F, 0x17, 0x13, 0x10, 0x8, 0x18, 0x7}
# Size of each numeric type; text fields hold the length plus a terminator.
TYPE_SIZE = {1: 2, 2: 2, 3: 4, 4: 4, 5: 8, 7: 4}
TEXT_TYPE = 6
NAME_FIELD = 20
# The one descriptor row with attribute words of its own.
MARKED_ROW = ("dbm", "Instance_Memory", (1, 1, 2, 1), (0, 1, 0, 0, 0))


class Descriptor:
    def __init__(self, name, token, type_, length, offset, attributes, more, lineno):
        self.name = name
        self.token = token
        self.type = type_
        self.length = length
        self.offset = offset
        self.attributes = attributes
        self.more = more
        self.lineno = lineno

    def size(self):
        return self.length + 1 if self.type == TEXT_TYPE else self.length


def number(text, lineno):
    try:
        return int(text, 0)
    except ValueError:
        raise DataError("line %d: not a number: %r" % (lineno, text))


def words(text, count, lineno):
    if not text:
        return (0,) * count
    values = tuple(number(w, lineno) for w in text.split())
    require(len(values) == count, "line %d: %d attribute words expected" % (lineno, count))
    return values


def printable_name(name, lineno):
    require(name and all(32 <= ord(c) < 127 for c in name) and '"' not in name and
            "\\" not in name and "?" not in name, "line %d: bad name %r" % (lineno, name))


class Tables:
    def __init__(self):
        self.rows = {section: [] for section in ROWS}
        self.shares = {"dbm": [], "db": []}
        self.overlaps = {"dbm": [], "db": []}

    def read(self, path):
        section = None
        with open(path, encoding="ascii") as handle:
            for lineno, line in data_lines(handle):
                m = re.fullmatch(r"\[(\w+)\]", line.strip())
                if m:
                    require(m.group(1) in ROWS, "line %d: unknown section %s" % (lineno, line))
                    section = m.group(1)
                    continue
                require(section is not None, "line %d: row before any section" % lineno)
                if line.startswith("!"):
                    self.declaration(section, line, lineno)
                else:
                    self.row(section, line, lineno)

    def declaration(self, section, line, lineno):
        kind, *names = line[1:].split()
        require(section in self.shares and kind in ("share", "overlap") and names,
                "line %d: bad declaration %r" % (lineno, line))
        (self.shares if kind == "share" else self.overlaps)[section].append((set(names), lineno))

    def row(self, section, line, lineno):
        cells = [c.strip() for c in line.split("|")]
        printable_name(cells[0], lineno)
        if section in ("dbm", "db"):
            require(len(cells) in (5, 7), "line %d: 5 or 7 cells expected" % lineno)
            token, type_, length, offset = (number(c, lineno) for c in cells[1:5])
            attributes = words(cells[5] if len(cells) == 7 else "", 4, lineno)
            more = words(cells[6] if len(cells) == 7 else "", 5, lineno)
            self.rows[section].append(
                Descriptor(cells[0], token, type_, length, offset, attributes, more, lineno))
        elif section == "configVars":
            require(len(cells) == 3, "line %d: 3 cells expected" % lineno)
            self.rows[section].append(
                (cells[0], number(cells[1], lineno), number(cells[2], lineno)))
        else:
            require(len(cells) == 2, "line %d: 2 cells expected" % lineno)
            self.rows[section].append((cells[0], number(cells[1], lineno)))

    # -- checks -------------------------------------------------------------
    def check(self):
        for section, expected in ROWS.items():
            require(len(self.rows[section]) == expected,
                    "%s: %d rows, expected %d" % (section, len(self.rows[section]), expected))
        for section in ROWS:
            self.check_names(section)
        for section in ("dbm", "db"):
            self.check_descriptors(section)
            self.check_places(section)
        self.check_marked_row()
        self.check_config_vars()
        self.check_env_vars()

    def check_names(self, section):
        names = [r.name if isinstance(r, Descriptor) else r[0] for r in self.rows[section]]
        repeated = {n for n in names if names.count(n) > 1}
        require(repeated == DUPLICATE_NAMES[section],
                "%s: names in two rows: %s, expected %s" % (
                    section, " ".join(sorted(repeated)) or "none",
                    " ".join(sorted(DUPLICATE_NAMES[section])) or "none"))
        for name in repeated:
            require(names.count(name) == 2, "%s: %s stands in more than two rows" % (section, name))

    def check_descriptors(self, section):
        seen = {}
        for r in self.rows[section]:
            where = "%s %s (line %d)" % (section, r.name, r.lineno)
            require(len(r.name) < NAME_FIELD, "%s: name longer than %d" % (where, NAME_FIELD - 1))
            require(r.token >= 1, "%s: token below 1" % where)
            require(r.token not in seen,
                    "%s: token %d already in %s" % (where, r.token, seen.get(r.token)))
            seen[r.token] = r.name
            require(r.type == TEXT_TYPE or r.type in TYPE_SIZE,
                    "%s: unknown type %d" % (where, r.type))
            if r.type == TEXT_TYPE:
                require(r.length >= 0, "%s: negative length" % where)
            else:
                require(r.length == TYPE_SIZE[r.type],
                        "%s: type %d is %d bytes" % (where, r.type, TYPE_SIZE[r.type]))
            require(r.offset >= -1, "%s: offset below -1" % where)
        largest = max(seen)
        require(largest == LARGEST_TOKEN[section], "%s: largest token %d (%s), expected %d" % (
            section, largest, seen[largest], LARGEST_TOKEN[section]))

    def check_places(self, section):
        rows = self.rows[section]
        placed = [r for r in rows if r.offset >= 0 and r.size() > 0]
        shared = [names for names, _ in self.shares[section]]
        declared = [names for names, _ in self.overlaps[section]]
        for names, lineno in self.shares[section] + self.overlaps[section]:
            unknown = names - {r.name for r in rows}
            require(not unknown,
                    "line %d: no %s row %s" % (lineno, section, " ".join(sorted(unknown))))
        for names, lineno in self.shares[section]:
            offsets = {r.offset for r in rows if r.name in names}
            require(len(offsets) == 1, "line %d: %s do not share one offset" % (
                lineno, " ".join(sorted(names))))
        met = set()
        for i, a in enumerate(placed):
            for b in placed[i + 1:]:
                if not (a.offset < b.offset + b.size() and b.offset < a.offset + a.size()):
                    continue
                pair = {a.name, b.name}
                if any(pair <= names for names in shared):
                    continue
                for k, names in enumerate(declared):
                    if pair == names:
                        met.add(k)
                        break
                else:
                    raise DataError("%s: fields of %s (line %d) and %s (line %d) overlap" % (
                        section, a.name, a.lineno, b.name, b.lineno))
        for k, (names, lineno) in enumerate(self.overlaps[section]):
            require(k in met, "line %d: %s do not overlap" % (lineno, " ".join(sorted(names))))

    def check_marked_row(self):
        section, name, attributes, more = MARKED_ROW
        for s in ("dbm", "db"):
            for r in self.rows[s]:
                marked = r.attributes == attributes and r.more == more
                require(marked == (s == section and r.name == name),
                        "%s %s: only %s carries the attribute words %s %s" % (
                            s, r.name, name, attributes, more))

    def check_config_vars(self):
        tokens = {r.token for r in self.rows["dbm"]}
        seen = set()
        for name, token, mask in self.rows["configVars"]:
            require(re.fullmatch(r"[A-Z0-9_]+", name), "configVars %s: bad keyword name" % name)
            require(token not in seen, "configVars %s: token %d twice" % (name, token))
            seen.add(token)
            require(token in tokens, "configVars %s: token %d has no dbm row" % (name, token))
            require(mask in CONFIG_MASKS, "configVars %s: mask 0x%x" % (name, mask))

    def check_env_vars(self):
        for name, mask in self.rows["rspEnvVars"]:
            require(re.fullmatch(r"[A-Z0-9_]+", name), "rspEnvVars %s: bad keyword name" % name)
            require(mask in ENV_VAR_MASKS, "rspEnvVars %s: mask 0x%x" % (name, mask))


HEADER = ["// Generated by tools/gen_param_tables.py from tools/param_tables.txt.",
          "// Do not edit: change the data file and run the generator again."]


def render_descriptor(r):
    return "  {%d, %d, %d, %d, {%s}, {%s}, \"%s\"}," % (
        r.token, r.type, r.length, r.offset, ", ".join(map(str, r.attributes)),
        ", ".join(map(str, r.more)), r.name)


def render_descriptors(tables):
    out = HEADER + ['#include "sqlf_param_info.h"', ""]
    for section, symbol in (("dbm", "sqlf_dbm_param_info"), ("db", "sqlf_db_param_info")):
        out.append("const sqlf_param_info %s[] = {" % symbol)
        out.extend(render_descriptor(r) for r in tables.rows[section])
        out.append("};")
        out.append("const int32_t %s_entries = %d;" % (symbol, len(tables.rows[section])))
        out.append("")
    return "\n".join(out)


def render_handler_tables(tables):
    out = HEADER + ['#include "zybincfg.h"', ""]
    out.append("const ZYBCfgParmRow ZYBCfgHandler::configVars[ZYB_CFG_PARM_ROWS] = {")
    for name, token, mask in tables.rows["configVars"]:
        out.append("  {\"%s\", %d, 0x%Xu}," % (name, token, mask))
    out.append("};")
    out.append("")
    out.append("const ZYBCfgEnvVarRow ZYBCfgHandler::rspEnvVars[ZYB_CFG_ENV_VAR_ROWS] = {")
    for name, mask in tables.rows["rspEnvVars"]:
        out.append("  {\"%s\", 0x%Xu}," % (name, mask))
    out.append("};")
    out.append("")
    return "\n".join(out)


OUTPUTS = [
    (os.path.join("engn", "sqf", "sqlf_param_info_generated.cpp"), render_descriptors),
    (os.path.join("sysconfig", "zybincfgtables_generated.cpp"), render_handler_tables),
]


def load(source):
    tables = Tables()
    tables.read(os.path.join(source, DATA))
    tables.check()
    return tables


def main():
    return generate("gen_param_tables", __doc__, load, OUTPUTS, "ascii")


if __name__ == "__main__":
    sys.exit(main())
