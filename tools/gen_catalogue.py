#!/usr/bin/env python3
"""Generates the engine's product catalogue from catalogue/catalogue.data.

Expands the rule-made rows (documentation sets, language variants, the Java
runtime), mirrors the prerequisite lists into required-by lists, sorts the id
lists by their decimal text, checks the counts and invariants the catalogue
must keep, and writes:

  catalogue/zybicatalogue_generated.cpp   languages, encodings, locales, filesets
  catalogue/zybiprod_generated.cpp        products
  msg/zybistring/catalogue.msg            display names (gencat source)
  catalogue/catalogue.packages            flat listing of every fileset

Usage: gen_catalogue.py [--source DIR] [--out DIR] [--check]
  --source DIR  project root holding catalogue/catalogue.data (default: this
                script's parent directory)
  --out DIR     write the outputs under DIR instead of the project root
  --check       compare with the files in the project root; exit 1 on a
                difference, write nothing
Exits 2 with a message when the data breaks an invariant.
"""

import os
import sys

from zybgen import DataError, data_lines, generate, require

EXPECTED = {
    "languages": 19, "encodings": 4, "locales": 40, "filesets": 283,
    "rpm": 122, "doc": 160, "java": 1, "variants": 64, "signatures": 12,
    "user_components": 35, "internal_components": 11, "components": 69,
    "user_selectable": 43, "named": 121, "max_prereqs": 8, "max_reqbys": 59,
    "longest_chain": 8, "products": 13,
}
PRODUCT_COMPONENT_COUNTS = {
    "QUILLOR": 66, "MORVENT": 60, "HALVERD_GRAND": 76, "HALVERD_SOLO": 69, "ZYB_OVU": 86,
    "MERIDIX": 4, "PONTIVA_HELIX": 3, "ZYB_SOLO": 79, "PONTIVA": 6, "VANTRIL": 45,
    "QUAV_HUB": 55, "ZYB_IYO": 84, "ZYB_HTML_DOCUMENTATION": 160,
}
FIXED_INDEXES = {
    "MSG_EN_ISO": 8, "BASE_CLIENT": 9, "DOC_CORE": 39, "MORVENT_PRODUCT_SIGNATURE": 60,
    "VANTRIL_PRODUCT_SIGNATURE": 61, "JAVA_HELP_EN_ISO": 199, "GUI_HELP_EN_ISO": 213,
    "QUAVHUB_PRODUCT_SIGNATURE": 214, "QUILLOR_PRODUCT_SIGNATURE": 216,
    "HALVERD_SOLO_PRODUCT_SIGNATURE": 242, "HALVERD_GRAND_PRODUCT_SIGNATURE": 247,
    "MERIDIX_PRODUCT_SIGNATURE": 256, "PONTIVA_HELIX_PRODUCT_SIGNATURE": 257,
    "SOLO_PRODUCT_SIGNATURE": 260, "PONTIVA_PRODUCT_SIGNATURE": 262,
    "IYO_PRODUCT_SIGNATURE": 263, "OVU_PRODUCT_SIGNATURE": 279, "ADMINISTRATION_SERVER": 244,
    "QUAV_AGENT": 222, "DATA_WH_TRANSFORMERS": 281, "MARBEL_DATA_SOURCE_SUPPORT": 250,
    "PONTIVA_FOR_ORACLE": 251, "PONTIVA_FOR_SQL_SERVER": 252, "PONTIVA_FOR_SYBASE": 253,
    "JDK": 282,
}
# Rows the rest of the engine relies on: user-selectable or not (None: either),
# and exactly these prerequisites (None: any).
REQUIRED_ROWS = {
    "MSG_EN_ISO": (False, []),
    "BASE_CLIENT": (True, ["MSG_EN_ISO"]),
    "JAVA_HELP_EN_ISO": (False, ["BASE_CLIENT"]),
    "GUI_HELP_EN_ISO": (False, ["BASE_CLIENT"]),
    "ADMINISTRATION_SERVER": (False, ["JAVA_COMMON", "JAVA_SUPPORT", "RUNTIME_ENVIRONMENT"]),
    "QUAV_AGENT": (True, ["QUAVHUB_PRODUCT_SIGNATURE", "WAREHOUSE_COMMON"]),
    "DATA_WH_TRANSFORMERS": (True, ["TRANSFORMER_PROCEDURES"]),
    "TRANSFORMER_PROCEDURES": (False, ["OVU_PRODUCT_SIGNATURE"]),
    "MARBEL_DATA_SOURCE_SUPPORT": (True, ["FEDERATED_CONNECT_ZYB", "FEDERATED_CONNECT_COMMON"]),
    "PONTIVA_FOR_ORACLE": (True, ["FEDERATED_CONNECT_COMMON"]),
    "PONTIVA_FOR_SQL_SERVER": (True, ["FEDERATED_CONNECT_COMMON"]),
    "PONTIVA_FOR_SYBASE": (True, ["FEDERATED_CONNECT_COMMON"]),
    "FEDERATED_CONNECT_COMMON": (None, ["ENGINE"]),
    "MORVENT_PRODUCT_SIGNATURE": (False, ["BASE_CLIENT", "CONVERSION_TABLES"]),
    "VANTRIL_PRODUCT_SIGNATURE": (False, ["BASE_CLIENT", "CONVERSION_TABLES"]),
    "QUILLOR_PRODUCT_SIGNATURE": (False, ["BASE_CLIENT", "CONVERSION_TABLES", "APPLICATION_DEVELOPMENT_TOOLS"]),
    "OVU_PRODUCT_SIGNATURE": (False, ["RUNTIME_ENVIRONMENT", "HOST_CONNECTIVITY", "TCPIP_SUPPORT",
                                      "ADMINISTRATION_SERVER", "SAMPLE_DATABASE_SOURCE", "ENGINE",
                                      "PARALLEL_EXTENSION", "CONVERSION_TABLES"]),
}
# Number of prerequisites (parts) of each signature, and the filesets that
# require a signature (every other signature is required by none).
SIGNATURE_PARTS = {
    "MORVENT_PRODUCT_SIGNATURE": 2, "VANTRIL_PRODUCT_SIGNATURE": 2, "QUAVHUB_PRODUCT_SIGNATURE": 1,
    "QUILLOR_PRODUCT_SIGNATURE": 3, "HALVERD_SOLO_PRODUCT_SIGNATURE": 3,
    "HALVERD_GRAND_PRODUCT_SIGNATURE": 5, "MERIDIX_PRODUCT_SIGNATURE": 1,
    "PONTIVA_HELIX_PRODUCT_SIGNATURE": 3, "SOLO_PRODUCT_SIGNATURE": 5, "PONTIVA_PRODUCT_SIGNATURE": 2,
    "IYO_PRODUCT_SIGNATURE": 6, "OVU_PRODUCT_SIGNATURE": 8,
}
SIGNATURE_DEPENDANTS = {
    "QUAVHUB_PRODUCT_SIGNATURE": 1, "PONTIVA_HELIX_PRODUCT_SIGNATURE": 2, "OVU_PRODUCT_SIGNATURE": 1,
}
ADMINISTRATION_SERVER_EDITIONS = ["HALVERD_GRAND_PRODUCT_SIGNATURE", "SOLO_PRODUCT_SIGNATURE",
                                  "IYO_PRODUCT_SIGNATURE", "OVU_PRODUCT_SIGNATURE"]
EXTERNAL_MASKS = {"JAVA_COMMON": 1, "APPLICATION_DEVELOPMENT_TOOLS": 2, "DEVELOPMENT_CENTER": 2}
VARIANT_KINDS = ("MSG", "JAVAHELP", "GUIHELP")
FIRST_COMPONENT_NAME_ID = 112
FIRST_VARIANT_NAME_ID = 244
# Display-name ids that others name (the prerequisite check reads 281 as the
# transformers' name): the row that would get such an id gets the named row's
# id in exchange, so the ids stay distinct.
FIXED_NAME_IDS = {"DATA_WH_TRANSFORMERS": 281}


def text_order(ids):
    """Ids in ascending order of their decimal text."""
    return sorted(set(ids), key=str)


def parse_ranges(text):
    ids = []
    for part in text.split(","):
        if "-" in part:
            low, high = part.split("-")
            ids.extend(range(int(low), int(high) + 1))
        else:
            ids.append(int(part))
    return ids


def split_list(text):
    return [] if text == "-" else text.split(",")


class Catalogue:
    def __init__(self):
        self.version = self.release = None
        self.java = None
        self.languages = []      # (token, locale, name)
        self.encodings = []      # (token, code, label)
        self.locales = []        # (locale, encoding, language)
        self.doc_encoding = {}
        self.help_languages = []
        self.variant_order = []
        self.variants = {}       # kind -> (component, size, name)
        self.topics = []         # (token, directory, size, name)
        self.core_topic = None
        self.layout = []         # ROW records
        self.products = []       # dicts
        self.product_names = []  # (id, name)
        self.filesets = []       # dicts, in index order

    # -- reading ------------------------------------------------------------
    def read(self, path):
        with open(path, encoding="utf-8") as handle:
            for number, line in data_lines(handle, strip=True):
                try:
                    self.record(line.split())
                except (ValueError, IndexError, KeyError) as error:
                    raise DataError("%s:%d: %s: %s" % (path, number, line, error))

    def record(self, f):
        kind = f[0]
        text = " ".join
        if kind == "VERSION":
            self.version, self.release = f[1], f[2]
        elif kind == "JAVA":
            self.java = (f[1], int(f[2]), int(f[3]))
        elif kind == "LANGUAGE":
            self.languages.append((f[1], f[2], text(f[3:])))
        elif kind == "ENCODING":
            self.encodings.append((f[1], int(f[2]), text(f[3:])))
        elif kind == "LOCALE":
            self.locales.append((f[1], f[2], f[3]))
        elif kind == "DOCENCODING":
            self.doc_encoding[f[1]] = f[2]
        elif kind == "HELPLANGS":
            self.help_languages = f[1:]
        elif kind == "VARIANTORDER":
            self.variant_order = f[1:]
        elif kind == "VARIANT":
            require(f[1] in VARIANT_KINDS, "unknown variant kind " + f[1])
            self.variants[f[1]] = (f[2], int(f[3]), text(f[4:]))
        elif kind == "TOPIC":
            self.topics.append((f[1], f[2], int(f[3]), text(f[4:])))
        elif kind == "CORETOPIC":
            self.core_topic = f[1]
        elif kind == "ROW":
            self.layout.append(f[1:])
        elif kind == "PRODUCT":
            self.products.append({"token": f[1], "id": int(f[2]), "signature": f[3],
                                  "name": text(f[4:]), "components": [], "typicals": []})
        elif kind == "COMPONENTS":
            self.product(f[1])["components"] = parse_ranges(f[2])
        elif kind == "TYPICALSET":
            self.product(f[1])["typicals"].append((f[2], [int(x) for x in f[3].split(",")]))
        elif kind == "PRODUCTNAME":
            self.product_names.append((int(f[1]), text(f[2:])))
        else:
            raise DataError("unknown record " + kind)

    def product(self, token):
        for product in self.products:
            if product["token"] == token:
                return product
        raise DataError("COMPONENTS or TYPICALSET before PRODUCT " + token)

    # -- helpers ------------------------------------------------------------
    def language_name(self, token):
        return next(name for t, _, name in self.languages if t == token)

    def doc_encoding_of(self, language):
        return self.doc_encoding.get(language, "ISO")

    def locale_of(self, language, encoding):
        for locale, enc, lang in self.locales:
            if lang == language and enc == encoding:
                return locale
        raise DataError("no locale for %s in %s" % (language, encoding))

    def package(self, token):
        return "zyb-" + token.lower().replace("_", "-")

    def add(self, **row):
        row.setdefault("language", None)
        row.setdefault("encoding", None)
        row.setdefault("prereqs", [])
        row.setdefault("selectable", False)
        row.setdefault("ext", 0)
        row.setdefault("named", True)
        row.setdefault("title", None)
        self.filesets.append(row)

    def add_variant(self, kind, language, encoding):
        component, size, name = self.variants[kind]
        token = "%s_%s_%s" % (component, language, encoding)
        if kind == "MSG":
            prereqs = [] if language == "EN" else ["BASE_CLIENT"]
        elif language == "EN":
            prereqs = ["BASE_CLIENT"]
        else:
            tool = "JAVA_COMMON" if kind == "JAVAHELP" else "CONTROL_CENTER"
            prereqs = ["%s_%s_%s" % (self.variants["MSG"][0], language, encoding), tool]
        title = "%s (%s, %s)" % (name, self.language_name(language), self.locale_of(language, encoding))
        self.add(kind="rpm", role="variant", token=token, component=component, language=language,
                 encoding=encoding, size=size, prereqs=prereqs, title=title)

    def add_doc(self, topic, language):
        token, directory, size, _ = topic
        core = self.core_topic
        if language is None:
            prereqs = [token + "_EN_ISO"] + ([] if token == core else [core])
            self.add(kind="doc", role="docneutral", token=token, component=token, size=size,
                     prereqs=prereqs, selectable=True, named=False, directory=directory)
        else:
            encoding = self.doc_encoding_of(language)
            prereqs = [] if language == "EN" else [token]
            self.add(kind="doc", role="doclang", token="%s_%s_%s" % (token, language, encoding),
                     component=token, language=language, encoding=encoding, size=size,
                     prereqs=prereqs, named=False, directory=directory)

    # -- expansion ----------------------------------------------------------
    def expand(self):
        others = [l for l in self.variant_order if l != "EN"]
        help_others = [l for l in self.variant_order if l in self.help_languages]
        for row in self.layout:
            what = row[0]
            if what == "DOCENGLISH":
                for topic in self.topics:
                    self.add_doc(topic, "EN")
            elif what == "VARIANT":
                language = row[2]
                encoding = "ISO" if row[1] == "MSG" else self.doc_encoding_of(language)
                self.add_variant(row[1], language, encoding)
            elif what == "MSGPLAIN":
                for language in others:
                    for _, encoding, lang in self.locales:
                        if lang != language:
                            continue
                        if language in self.help_languages and encoding == self.doc_encoding_of(language):
                            continue
                        self.add_variant("MSG", language, encoding)
            elif what == "MSGHELPDOC":
                for language in help_others:
                    self.add_variant("MSG", language, self.doc_encoding_of(language))
            elif what == "HELPOTHERS":
                for language in help_others:
                    self.add_variant(row[1], language, self.doc_encoding_of(language))
            elif what == "DOCTOPIC":
                topic = next(t for t in self.topics if t[0] == row[1])
                self.add_doc(topic, None)
                for language in others:
                    self.add_doc(topic, language)
            elif what == "COMP":
                flags = row[2].split(",")
                ext = (1 if "J1" in flags else 0) | (2 if "J2" in flags else 0)
                title = " ".join(row[5:])
                self.add(kind="rpm", role="component", token=row[1], component=row[1],
                         size=int(row[3]), prereqs=split_list(row[4]), selectable="U" in flags,
                         ext=ext, named="N" not in flags, title=None if title == "-" else title)
            elif what == "SIGNATURE":
                self.add(kind="rpm", role="signature", token=row[1], component=row[1],
                         size=int(row[2]), prereqs=split_list(row[3]), title=" ".join(row[4:]))
            elif what == "JAVA":
                token, name_id, size = self.java
                self.add(kind="java", role="java", token=token, component=None, size=size,
                         name_id=name_id, title="Java runtime environment")
            else:
                raise DataError("unknown ROW " + what)
        self.link()

    def link(self):
        index = {}
        for i, row in enumerate(self.filesets):
            require(row["token"] not in index, "duplicate token " + row["token"])
            index[row["token"]] = i
        self.index = index
        for row in self.filesets:
            row["prereq_ids"] = []
            row["reqby_ids"] = []
        for i, row in enumerate(self.filesets):
            for token in row["prereqs"]:
                require(token in index, "%s needs unknown %s" % (row["token"], token))
                row["prereq_ids"].append(index[token])
                self.filesets[index[token]]["reqby_ids"].append(i)
        next_component, next_variant = FIRST_COMPONENT_NAME_ID, FIRST_VARIANT_NAME_ID
        for row in self.filesets:
            if row["kind"] == "java":
                continue
            if row["kind"] == "doc" or not row["named"]:
                row["name_id"] = -1
            elif row["role"] == "variant":
                row["name_id"], next_variant = next_variant, next_variant + 1
            else:
                row["name_id"], next_component = next_component, next_component + 1
            row["package"] = (row["directory"] if row["kind"] == "doc"
                              else "%s-%s-%s" % (self.package(row["token"]), self.version, self.release))
        self.filesets[-1]["package"] = self.filesets[-1]["token"]
        for token, wanted in FIXED_NAME_IDS.items():
            row = self.filesets[index[token]]
            holder = next((r for r in self.filesets if r["name_id"] == wanted), None)
            if holder is not None and holder is not row:
                holder["name_id"] = row["name_id"]
            row["name_id"] = wanted
        for product in self.products:
            require(product["signature"] in index, "unknown signature " + product["signature"])
            product["signature_id"] = index[product["signature"]]

    def locale_filesets(self, locale_index):
        locale, encoding, language = self.locales[locale_index]
        return [i for i, row in enumerate(self.filesets)
                if row["language"] == language and row["encoding"] == encoding]

    def language_locales(self, language):
        return [i for i, (_, _, lang) in enumerate(self.locales) if lang == language]

    # -- checks -------------------------------------------------------------
    def check_tables(self):
        """The tables the fileset rows are made from."""
        for key, found in (("languages", len(self.languages)), ("encodings", len(self.encodings)),
                           ("locales", len(self.locales))):
            require(found == EXPECTED[key], "%s: %d, expected %d" % (key, found, EXPECTED[key]))
        languages = {l[0] for l in self.languages}
        encodings = {e[0] for e in self.encodings}
        for locale, encoding, language in self.locales:
            require(language in languages and encoding in encodings, "locale %s names an unknown language or encoding" % locale)
        for language in self.variant_order + self.help_languages + list(self.doc_encoding):
            require(language in languages, "unknown language " + language)

    def check(self):
        self.check_links()
        rows = self.filesets
        count = lambda pred: sum(1 for r in rows if pred(r))
        facts = {
            "languages": len(self.languages), "encodings": len(self.encodings),
            "locales": len(self.locales), "filesets": len(rows),
            "rpm": count(lambda r: r["kind"] == "rpm"), "doc": count(lambda r: r["kind"] == "doc"),
            "java": count(lambda r: r["kind"] == "java"),
            "variants": count(lambda r: r["role"] == "variant"),
            "signatures": count(lambda r: r["role"] == "signature"),
            "user_components": count(lambda r: r["role"] == "component" and r["selectable"]),
            "internal_components": count(lambda r: r["role"] == "component" and not r["selectable"]),
            "components": len({r["component"] for r in rows if r["component"]}),
            "user_selectable": count(lambda r: r["selectable"]),
            "named": count(lambda r: r["name_id"] != -1),
            "max_prereqs": max(len(r["prereq_ids"]) for r in rows),
            "max_reqbys": max(len(r["reqby_ids"]) for r in rows),
            "longest_chain": self.longest_chain()[0],
            "products": len(self.products),
        }
        for key, expected in EXPECTED.items():
            require(facts[key] == expected, "%s: %d, expected %d" % (key, facts[key], expected))
        require([l[0] for l in self.languages] == sorted(l[0] for l in self.languages),
                "languages are not sorted by token")
        require(self.languages[5][0] == "EN", "EN is not language 5")
        for token, position in FIXED_INDEXES.items():
            require(self.index.get(token) == position, "%s at %s, expected %d"
                    % (token, self.index.get(token), position))
        require(rows[-1]["kind"] == "java", "the Java runtime is not the last fileset")
        self.check_names()
        self.check_locales()
        self.check_products()
        length, path = self.longest_chain()
        require(path[0] == "DATA_WH_TRANSFORMERS" and path[-1] == "MSG_EN_ISO",
                "longest chain runs %s to %s" % (path[0], path[-1]))
        require(count(lambda r: r["ext"] != 0) == 3, "three rows carry an external prerequisite")
        self.check_layout()
        self.check_required_rows()

    def check_layout(self):
        """The index blocks of the fileset table."""
        rows = self.filesets
        order = [l for l in self.variant_order if l != "EN"]
        help_order = [l for l in order if l in self.help_languages]
        topics = [t[0] for t in self.topics]

        def block(first, component, languages, what):
            found = [(r["component"], r["language"]) for r in rows[first:first + len(languages)]]
            require(found == [(component, l) for l in languages], "%s do not start at %d" % (what, first))

        require([(r["kind"], r["component"], r["language"]) for r in rows[:8]]
                == [("doc", t, "EN") for t in topics], "rows 0-7 are not the English documentation sets")
        msg = self.variants["MSG"][0]
        require(all(r["component"] == msg and r["language"] != "EN" for r in rows[11:39]),
                "rows 11-38 are not the other message filesets")
        require([order.index(r["language"]) for r in rows[11:39]]
                == sorted(order.index(r["language"]) for r in rows[11:39]), "rows 11-38 out of language order")
        block(39, self.core_topic, [None] + order, "the core documentation sets")
        for k, topic in enumerate(t for t in topics if t != self.core_topic):
            block(62 + 19 * k, topic, [None] + order, "the %s sets" % topic)
        block(200, msg, help_order, "the help languages' message filesets")
        block(225, self.variants["JAVAHELP"][0], help_order, "the other Java help filesets")
        block(268, self.variants["GUIHELP"][0], help_order, "the other GUI help filesets")

    def check_required_rows(self):
        """The links and flags that the rest of the engine names."""
        rows, index = self.filesets, self.index
        tokens = lambda ids: sorted(rows[i]["token"] for i in ids)
        for token, (selectable, prereqs) in REQUIRED_ROWS.items():
            row = rows[index[token]]
            require(selectable is None or row["selectable"] == selectable, token + " user-selectable flag")
            require(prereqs is None or tokens(row["prereq_ids"]) == sorted(prereqs), token + " prerequisites")
        require(tokens(rows[index["MSG_EN_ISO"]]["reqby_ids"]) == ["BASE_CLIENT"],
                "the English messages are required by more than the base client")
        require("JAVA_HELP_EN_ISO" in tokens(rows[index["JAVA_COMMON"]]["prereq_ids"])
                and "GUI_HELP_EN_ISO" in tokens(rows[index["CONTROL_CENTER"]]["prereq_ids"]),
                "the English help filesets do not come with their tools")
        for token, parts in SIGNATURE_PARTS.items():
            row = rows[index[token]]
            require(row["role"] == "signature" and len(row["prereq_ids"]) == parts,
                    "%s has %d parts, expected %d" % (token, len(row["prereq_ids"]), parts))
            dependants = len(row["reqby_ids"])
            require(dependants == SIGNATURE_DEPENDANTS.get(token, 0), "%s is required by %d" % (token, dependants))
        editions = [t for t in tokens(rows[index["ADMINISTRATION_SERVER"]]["reqby_ids"]) if t in SIGNATURE_PARTS]
        require(editions == sorted(ADMINISTRATION_SERVER_EDITIONS), "editions of the administration server")
        masks = {r["token"]: r["ext"] for r in rows if r["ext"] != 0}
        require(masks == EXTERNAL_MASKS, "external prerequisite masks %s" % masks)

    def check_links(self):
        for i, row in enumerate(self.filesets):
            for p in row["prereq_ids"]:
                require(p < i, "%s needs %s, which stands after it"
                        % (row["token"], self.filesets[p]["token"]))
                require(i in self.filesets[p]["reqby_ids"], "mirror broken at " + row["token"])
            for d in row["reqby_ids"]:
                require(i in self.filesets[d]["prereq_ids"], "mirror broken at " + row["token"])
            if row["language"] is not None:
                require(row["encoding"] is not None and row["component"] is not None,
                        row["token"] + " has a language without encoding or component")
                require(row["token"] == "%s_%s_%s" % (row["component"], row["language"], row["encoding"]),
                        "variant token " + row["token"])
            elif row["component"] is not None:
                require(row["token"] == row["component"], "component name of " + row["token"])

    def check_names(self):
        ids = [r["name_id"] for r in self.filesets if r["name_id"] != -1]
        require(len(ids) == len(set(ids)), "display-name ids are not distinct")
        require(min(ids) == 111 and max(ids) == 307, "display-name ids run %d to %d" % (min(ids), max(ids)))
        require(all(r["title"] for r in self.filesets if r["name_id"] != -1), "a named row has no title")
        for token, wanted in FIXED_NAME_IDS.items():
            require(self.filesets[self.index[token]]["name_id"] == wanted,
                    "%s has display-name id %d, expected %d"
                    % (token, self.filesets[self.index[token]]["name_id"], wanted))

    def check_locales(self):
        seen = {}
        for i in range(len(self.locales)):
            filesets = self.locale_filesets(i)
            require(len(filesets) in (1, 9, 11), "locale %s holds %d filesets" % (self.locales[i][0], len(filesets)))
            messages = [f for f in filesets if self.filesets[f]["component"] == self.variants["MSG"][0]]
            require(len(messages) == 1, "locale %s has %d message filesets" % (self.locales[i][0], len(messages)))
            for f in filesets:
                seen[f] = seen.get(f, 0) + 1
        specific = [i for i, r in enumerate(self.filesets) if r["language"] is not None]
        require(len(specific) == 216, "%d language-specific filesets" % len(specific))
        require(all(seen.get(i) == 1 for i in specific), "a language-specific fileset is not in exactly one locale")
        for language, _, _ in self.languages:
            require(self.language_locales(language), "language %s has no locale" % language)
        for i, (locale, encoding, language) in enumerate(self.locales):
            expected = 1
            if encoding == self.doc_encoding_of(language):
                expected = 11 if language in self.help_languages else 9
            require(len(self.locale_filesets(i)) == expected, "locale %s holds %d filesets, expected %d"
                    % (locale, len(self.locale_filesets(i)), expected))
        # English first, then the rows in order of locale name, the
        # documentation rows of the other help languages last.
        names = [l[0] for l in self.locales]
        late = [l[0] for l in self.locales if l[2] != "EN" and l[2] in self.help_languages
                and l[1] == self.doc_encoding_of(l[2])]
        require(self.locales[0][2] == "EN" and len(self.language_locales("EN")) == 1, "English is not one row 0")
        require(names[1:] == sorted(n for n in names[1:] if n not in late) + sorted(late),
                "language-encodings out of order")

    def check_products(self):
        ids = [p["id"] for p in self.products]
        require(len(ids) == len(set(ids)), "product ids are not distinct")
        jdk = self.index["JDK"]
        for product in self.products:
            token, components = product["token"], product["components"]
            require(len(components) == PRODUCT_COMPONENT_COUNTS[token],
                    "%s has %d components" % (token, len(components)))
            require(components == sorted(set(components)), token + " components not ascending")
            require(all(c < len(self.filesets) for c in components), token + " names an unknown fileset")
            require(product["signature_id"] in components, token + " lacks its signature among its components")
            require(jdk not in components, token + " lists the Java runtime")
            typicals = dict(product["typicals"])
            for name, typical in product["typicals"]:
                require(set(typical) <= set(components), "%s %s outside the components" % (token, name))
                require(product["signature_id"] not in typical, "%s %s holds the signature" % (token, name))
            if "DATA_WAREHOUSE" in typicals and "TYPICAL" in typicals:
                base = typicals["TYPICAL"]
                require(typicals["DATA_WAREHOUSE"][:len(base)] == base, token + " DATA_WAREHOUSE does not extend TYPICAL")

    def longest_chain(self):
        """Links of the longest prerequisite chain and its tokens, dependant first."""
        best = {}
        for i, row in enumerate(self.filesets):   # prerequisites come first (checked before)
            options = [(best[p][0] + 1, best[p][1]) for p in row["prereq_ids"]]
            length, below = max(options) if options else (0, [])
            best[i] = (length, [row["token"]] + below)
        return max(best.values(), key=lambda v: v[0])

    # -- output -------------------------------------------------------------
    def cpp_catalogue(self):
        out = [HEADER % "catalogue/catalogue.data", '#include "zybicatalogue_tables.h"',
               '#include "zybilists.h"', "", "namespace {", ""]
        lists = []

        def id_array(name, ids):
            if not ids:
                return "nullptr", 0
            lists.append("const uint32_t %s[] = {%s};" % (name, ", ".join(str(i) for i in ids)))
            return name, len(ids)

        language_rows = []
        for i, (token, locale, _) in enumerate(self.languages):
            name, n = id_array("lang%d" % i, text_order(self.language_locales(token)))
            language_rows.append('    {"%s", "%s", %s, %d},' % (token, locale, name, n))
        encoding_index = {e[0]: i for i, e in enumerate(self.encodings)}
        language_index = {l[0]: i for i, l in enumerate(self.languages)}
        locale_rows = []
        for i, (locale, encoding, language) in enumerate(self.locales):
            name, n = id_array("locale%d" % i, text_order(self.locale_filesets(i)))
            locale_rows.append('    {%d, %d, "%s", %s, %d},' % (encoding_index[encoding], language_index[language],
                                                              locale, name, n))
        fileset_rows = []
        for i, row in enumerate(self.filesets):
            p, np_ = id_array("pre%d" % i, text_order(row["prereq_ids"]))
            r, nr = id_array("req%d" % i, text_order(row["reqby_ids"]))
            kind = {"rpm": "CATALOGUE_RPM", "doc": "CATALOGUE_DOC", "java": "CATALOGUE_JAVA"}[row["kind"]]
            fileset_rows.append('    {%s, %s, %s, %s, %s, %s, %d, %s, %d, %s, %d, %s, %d},  // %d' % (
                kind, c_text(row["token"]), c_text(row["package"]), c_text(row["component"]),
                c_text(row["language"]), c_text(row["encoding"]), row["name_id"], p, np_, r, nr,
                "true" if row["selectable"] else "false", row["ext"], i))
        out.extend(lists)
        out += ["", "}  // namespace", ""]
        out.append("const CatalogueLanguageRow catalogueLanguageRows[] = {")
        out += language_rows + ["};", "const uint32_t catalogueLanguageCount = %d;" % len(language_rows), ""]
        out.append("const CatalogueEncodingRow catalogueEncodingRows[] = {")
        out += ['    {"%s", %d},' % (t, c) for t, c, _ in self.encodings]
        out += ["};", "const uint32_t catalogueEncodingCount = %d;" % len(self.encodings), ""]
        out.append("const CatalogueLocaleRow catalogueLocaleRows[] = {")
        out += locale_rows + ["};", "const uint32_t catalogueLocaleCount = %d;" % len(locale_rows), ""]
        out.append("const CatalogueFilesetRow catalogueFilesetRows[] = {")
        out += fileset_rows + ["};", "const uint32_t catalogueFilesetCount = %d;" % len(fileset_rows)]
        return "\n".join(out) + "\n"

    def cpp_products(self):
        out = [HEADER % "catalogue/catalogue.data", '#include "zybicatalogue_tables.h"', "", "namespace {", ""]
        rows = []
        for i, product in enumerate(self.products):
            out.append("const uint32_t comp%d[] = {%s};" % (i, ", ".join(str(c) for c in product["components"])))
            typical_rows = []
            for k, (name, ids) in enumerate(product["typicals"]):
                out.append("const uint32_t typ%d_%d[] = {%s};" % (i, k, ", ".join(str(x) for x in ids)))
                typical_rows.append('{"%s", typ%d_%d, %d}' % (name, i, k, len(ids)))
            typicals = "nullptr"
            if typical_rows:
                out.append("const CatalogueTypicalRow typicals%d[] = {%s};" % (i, ", ".join(typical_rows)))
                typicals = "typicals%d" % i
            rows.append('    {"%s", %d, %d, comp%d, %d, %s, %d},' % (
                product["token"], product["id"], product["signature_id"], i, len(product["components"]),
                typicals, len(typical_rows)))
        out += ["", "}  // namespace", "", "const CatalogueProductRow catalogueProductRows[] = {"]
        out += rows + ["};", "const uint32_t catalogueProductCount = %d;" % len(rows)]
        return "\n".join(out) + "\n"

    def messages(self):
        out = ["$ Display names of the catalogue: products, encodings and filesets.",
               "$ Generated by tools/gen_catalogue.py from catalogue/catalogue.data.",
               '$quote "', "$set 1"]
        names = [(p["id"], p["name"]) for p in self.products] + self.product_names
        names += [(code, label) for _, code, label in self.encodings]
        names += [(r["name_id"], r["title"]) for r in self.filesets if r["name_id"] != -1]
        for number, text in sorted(names):
            out.append('%d "%s"' % (number, text.replace('"', "'")))
        return "\n".join(out) + "\n"

    def packages(self):
        out = ["# Every fileset of the catalogue, in index order. Generated by",
               "# tools/gen_catalogue.py from catalogue/catalogue.data.",
               "# Fields: index kind token package size-kb rpm-name version release prereqs",
               "# kind: rpm, doc (a documentation set; package is its directory) or java;",
               "# rpm-name, version and release are \"-\" except for rpm filesets;",
               "# prereqs: comma separated tokens, \"-\" for none."]
        for i, row in enumerate(self.filesets):
            if row["kind"] == "rpm":
                rpm = "%s %s %s" % (self.package(row["token"]), self.version, self.release)
            else:
                rpm = "- - -"
            prereqs = ",".join(self.filesets[p]["token"] for p in row["prereq_ids"]) or "-"
            out.append("%d %s %s %s %d %s %s" % (i, row["kind"], row["token"], row["package"], row["size"],
                                                 rpm, prereqs))
        return "\n".join(out) + "\n"


HEADER = "// Generated by tools/gen_catalogue.py from %s: do not edit.\n"


def c_text(value):
    return "nullptr" if value is None else '"%s"' % value


OUTPUTS = (
    ("catalogue/zybicatalogue_generated.cpp", Catalogue.cpp_catalogue),
    ("catalogue/zybiprod_generated.cpp", Catalogue.cpp_products),
    ("msg/zybistring/catalogue.msg", Catalogue.messages),
    ("catalogue/catalogue.packages", Catalogue.packages),
)


def load(source):
    catalogue = Catalogue()
    catalogue.read(os.path.join(source, "catalogue", "catalogue.data"))
    catalogue.check_tables()
    catalogue.expand()
    catalogue.check()
    return catalogue


def main():
    return generate("gen_catalogue", __doc__, load, OUTPUTS, "utf-8")


if __name__ == "__main__":
    sys.exit(main())
