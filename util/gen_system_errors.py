#!/usr/bin/env python3
"""Turns system_errors.tsv (code<TAB>text per line) into the C++ error table.

Each text gets exactly one trailing blank here, so the data file holds the
texts as they read. Codes must be unique and ascending.
"""
import sys


def literal(text):
    out = []
    for ch in text.encode("latin-1"):
        if ch == 0x5C:
            out.append("\\\\")
        elif ch == 0x22:
            out.append('\\"')
        elif 0x20 <= ch < 0x7F and ch != 0x3F:
            out.append(chr(ch))
        else:
            out.append("\\%03o" % ch)
    return '"' + "".join(out) + '"'


def main(src, dst):
    rows = []
    with open(src, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            code, sep, text = line.partition("\t")
            if not sep or not text or text != text.strip():
                sys.exit("%s:%d: want code<TAB>text without outer blanks" % (src, number))
            code = int(code)
            if rows and code <= rows[-1][0]:
                sys.exit("%s:%d: code %d not ascending" % (src, number, code))
            rows.append((code, text + " "))
    with open(dst, "w", encoding="ascii") as f:
        f.write("// Generated from system_errors.tsv by gen_system_errors.py.\n")
        f.write('#include "util/SystemErrorTable.h"\n\n')
        f.write("const SystemErrorEntry systemErrorTable[] = {\n")
        for code, text in rows:
            f.write("    {%d, %s},\n" % (code, literal(text)))
        f.write("};\n\n")
        f.write("const std::size_t systemErrorTableSize = %d;\n" % len(rows))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
