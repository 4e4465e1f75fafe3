#!/usr/bin/env python3
"""The Windows programs as files: each imports only DLLs that Windows itself
ships (the C++ run-time linked in), carries the project's version in its version
information, and embeds its manifest.

    exe_files.py VERSION PROGRAM.exe...
"""

import sys
import xml.etree.ElementTree as ET

import pefile

# What every Windows has; MinGW's run-time DLLs (libstdc++, libgcc, winpthread) are not.
SYSTEM_DLLS = {"advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "kernel32.dll",
               "msvcrt.dll", "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll",
               "user32.dll", "uxtheme.dll", "version.dll"}
RT_MANIFEST = 24
ASM = "{urn:schemas-microsoft-com:asm.v1}"
failures = []


def check(what, ok):
    if not ok:
        failures.append(what)


def strings(pe):
    found = {}
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                found.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return found


def manifest(pe, name):
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != RT_MANIFEST:
            continue
        for entry in kind.directory.entries:
            data = entry.directory.entries[0].data.struct
            check(f"{name}: the manifest is resource 1", entry.id == 1)
            return ET.fromstring(pe.get_data(data.OffsetToData, data.Size))
    return None


def main():
    version, programs = sys.argv[1], sys.argv[2:]
    parts = [int(p) for p in version.split(".")] + [0, 0, 0]
    for path in programs:
        name = path.rsplit("/", 1)[-1]
        pe = pefile.PE(path)
        dlls = sorted(i.dll.decode().lower() for i in pe.DIRECTORY_ENTRY_IMPORT)
        extra = [d for d in dlls if d not in SYSTEM_DLLS]
        check(f"{name} imports DLLs that Windows does not ship: {extra}", not extra)

        fixed = getattr(pe, "VS_FIXEDFILEINFO", [None])[0]
        numbers = fixed and (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
                             fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
        check(f"{name}: file version {numbers}, not {version}", numbers == tuple(parts[:4]))
        table = strings(pe)
        for key in ("FileVersion", "ProductVersion"):
            check(f"{name}: {key} {table.get(key)!r}, not {version!r}", table.get(key) == version)
        check(f"{name}: OriginalFilename {table.get('OriginalFilename')!r}",
              table.get("OriginalFilename") == name)
        check(f"{name}: ProductName {table.get('ProductName')!r}",
              table.get("ProductName") == "Ларвикс")

        root = manifest(pe, name) if hasattr(pe, "DIRECTORY_ENTRY_RESOURCE") else None

        check(f"{name} embeds no manifest", root is not None)
        if root is None:
            continue
        identity = root.find(f"{ASM}assemblyIdentity")
        check(f"{name}: manifest version {identity.get('version')!r}",
              identity.get("version") == ".".join(str(p) for p in parts[:4]))
        text = ET.tostring(root, encoding="unicode")
        if pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"]:
            check(f"{name}: no common controls 6 in the manifest",
                  'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' in text)
            check(f"{name}: not per-monitor DPI aware", "PerMonitorV2" in text)
    for f in failures:
        print("FAIL:", f)
    if not failures:
        print("exe files: all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
