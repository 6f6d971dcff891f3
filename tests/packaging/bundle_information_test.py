#!/usr/bin/env python3
"""The information list configured from workspace/Info.plist.in is a valid property list that carries the keys a
macOS application bundle needs, so the resource read on every platform and the bundle's list are one file.
Usage: bundle_information_test.py INFO-PLIST VERSION [BUILD-NUMBER]"""
import plistlib
import sys

path, version = sys.argv[1], sys.argv[2]
build = sys.argv[3] if len(sys.argv) > 3 else ""
with open(path, "rb") as f:
    info = plistlib.load(f, fmt=plistlib.FMT_XML)

expected = {
    "CFBundleIdentifier": "app.kelvara.Kelvara",
    "CFBundleName": "Kelvara",
    "CFBundleExecutable": "kelvara",
    "CFBundlePackageType": "APPL",
    "CFBundleIconFile": "AppIcon",
    "CFBundleInfoDictionaryVersion": "6.0",
    "CFBundleShortVersionString": version,
    "LSMinimumSystemVersion": "14.0",
    "NSHighResolutionCapable": True,
}
if build:
    expected["CFBundleVersion"] = build
wrong = {key: (value, info.get(key)) for key, value in expected.items() if info.get(key) != value}
if not build and "CFBundleVersion" in info:
    wrong["CFBundleVersion"] = (None, info["CFBundleVersion"])
if wrong:
    for key, (want, got) in wrong.items():
        print(f"bundle_information_test: {key}: expected {want!r}, got {got!r}", file=sys.stderr)
    sys.exit(1)
