"""The version information of a Windows program: a block in Russian (language
0x0419) holding each KEY=VALUE given.
    version_block.py PROGRAM.exe KEY=VALUE...
"""

import sys

import pefile


def main():
    path, wanted = sys.argv[1], dict(a.split("=", 1) for a in sys.argv[2:])
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(
        directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    found = {}
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                if table.LangID.decode()[:4].lower() == "0419":
                    found.update({k.decode(): v.decode() for k, v in table.entries.items()})
    failures = [f"{path}: {k} is {found.get(k)!r}, not {v!r}" for k, v in wanted.items()
                if found.get(k) != v]
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
