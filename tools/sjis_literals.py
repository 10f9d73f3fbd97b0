#!/usr/bin/python3
"""Writes a C++ source with the characters of its string and character
literals as Shift-JIS (code page 932) byte escapes, for compilers that cannot
set the execution character set. Comments and code are kept as they are.

usage: sjis_literals.py IN OUT
"""
import sys


def escaped(text):
    out = []
    for ch in text:
        if ord(ch) < 0x80:
            out.append(ch)
            continue
        try:
            data = ch.encode("cp932")
        except UnicodeEncodeError:
            raise SystemExit(f"{sys.argv[1]}: {ch!r} has no Shift-JIS form")
        # Three octal digits always: an escape never takes in a digit after it.
        out.extend(f"\\{b:03o}" for b in data)
    return "".join(out)


def convert(source):
    out = []
    i, n = 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            end = source.find("\n", i)
            end = n if end < 0 else end
            out.append(source[i:end])
            i = end
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(source[i:end])
            i = end
        elif c == 'R' and source.startswith('R"', i) and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == '_')):
            open_paren = source.find("(", i + 2)
            delimiter = source[i + 2:open_paren]
            close = source.find(")" + delimiter + '"', open_paren)
            if close < 0:
                raise SystemExit(f"{sys.argv[1]}: unterminated raw string")
            if any(ord(ch) >= 0x80 for ch in source[open_paren:close]):
                raise SystemExit(f"{sys.argv[1]}: raw strings with such characters are not converted")
            end = close + len(delimiter) + 2
            out.append(source[i:end])
            i = end
        elif c == "'" and i > 0 and source[i - 1].isalnum() and not source[i - 1:i + 1].startswith(("u'", "U'", "L'")):
            out.append(c)  # a digit separator
            i += 1
        elif c in "\"'":
            j = i + 1
            while j < n and source[j] != c:
                j += 2 if source[j] == "\\" else 1
            # Literals with an encoding prefix (u8, u, U, L) are not in the
            # execution character set: they stay as they are.
            prefixed = any(source[max(0, i - len(p)):i] == p and
                           (i - len(p) == 0 or not (source[i - len(p) - 1].isalnum() or source[i - len(p) - 1] == "_"))
                           for p in ("u8", "u", "U", "L"))
            body = source[i + 1:j]
            out.append(c + (body if prefixed else escaped(body)) + c)
            i = j + 1
        else:
            j = i
            while j < n and source[j] not in "\"'/R":
                j += 1
            if j == i:
                j += 1
            out.append(source[i:j])
            i = j
    return "".join(out)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        text = f.read()
    converted = convert(text)
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(converted)


if __name__ == "__main__":
    main()
