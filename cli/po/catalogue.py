#!/usr/bin/env python3
"""Compiles message catalogues (po/LANGUAGE.po) into a C++ table, for builds
without gettext (MinGW): each translated text by its key, and each language's
plural rule, from its Plural-Forms header, as a C++ expression.

    catalogue.py OUTPUT.cpp LANGUAGE.po...
"""
import os
import re
import sys


def unquote(text):
    """A po string's contents, its escapes read."""
    escapes = {"n": "\n", "t": "\t", "\\": "\\", '"': '"', "r": "\r", "a": "\a"}
    return re.sub(r'\\(.)', lambda m: escapes[m.group(1)], text)


def entries(path):
    """(context, msgid, msgid_plural, [msgstr...], fuzzy) for each entry of a po file."""
    with open(path, encoding="utf-8") as f:
        blocks = f.read().split("\n\n")
    for block in blocks:
        fields, key, fuzzy = {}, None, False
        for line in block.splitlines():
            if line.startswith("#,") and "fuzzy" in line:
                fuzzy = True
            if line.startswith("#"):
                continue
            m = re.match(r'^(msgctxt|msgid_plural|msgid|msgstr(?:\[\d+\])?) "(.*)"$', line)
            if m:
                key = m.group(1)
                fields[key] = unquote(m.group(2))
            elif line.startswith('"') and key:
                fields[key] += unquote(line[1:-1])
        if "msgid" not in fields:
            continue
        forms = [fields[k] for k in sorted((k for k in fields if k.startswith("msgstr")),
                                           key=lambda k: int(k[7:-1]) if "[" in k else 0)]
        yield fields.get("msgctxt"), fields["msgid"], fields.get("msgid_plural"), forms, fuzzy


def cxx(text):
    """A C++ string literal of UTF-8 text: printable characters as they are, the rest in octal."""
    out = []
    for c in text:
        if c in '"\\':
            out.append("\\" + c)
        elif c == "\n":
            out.append("\\n")
        elif ord(c) < 0x20 or ord(c) == 0x7F:
            out.append("\\%03o" % ord(c))
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


def main():
    output, pos = sys.argv[1], sys.argv[2:]
    lines = ["// Made by cli/po/catalogue.py from the catalogues in cli/po/: do not edit.",
             "#include <iterator>", "", '#include "core/Messages.h"', "", "namespace {", ""]
    catalogues = []
    for path in sorted(pos):
        language = os.path.splitext(os.path.basename(path))[0]
        name = re.sub(r"\W", "_", language)
        rows, plural = [], "n != 1"
        for context, msgid, _, forms, fuzzy in entries(path):
            if msgid == "":
                m = re.search(r"plural=([^;\n]+)", "".join(forms))
                if m:
                    plural = m.group(1).strip()
                continue
            if fuzzy or not all(forms):
                continue
            key = (context + "\x04" if context is not None else "") + msgid
            rows.append(f"    {{{cxx(key)}, {{{', '.join(cxx(f) for f in forms)}}}, {len(forms)}}},")
        lines += [f"const TCatalogueEntry {name}_entries[] = {{", *rows, "};", "",
                  f"unsigned long {name}_plural(unsigned long n) {{",
                  f"  return static_cast<unsigned long>({plural});", "}", ""]
        catalogues.append(f'    {{"{language}", {name}_entries, std::size({name}_entries), {name}_plural}},')
    lines += ["}  // namespace", "", "const TCatalogue BuiltinCatalogues[] = {", *catalogues, "};",
              "const std::size_t BuiltinCatalogueCount = std::size(BuiltinCatalogues);", ""]
    text = "\n".join(lines)
    if not os.path.exists(output) or open(output, encoding="utf-8").read() != text:
        with open(output, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
