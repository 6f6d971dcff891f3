#!/usr/bin/env bash
# `cmake --install` into a temporary prefix gives exactly the expected files, the desktop and AppStream tools
# accept them, and the installed programs start.
# Usage: install_tree_test.sh BUILD-DIR INSTALLED-FILES VERSION
set -euo pipefail
build=$1 expected=$2 version=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix" "$prefix.log"' EXIT
fail() { echo "install_tree_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; fail "cmake --install failed"; }
diff -u "$expected" <(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >&2 ||
  fail "the installed files differ from $expected (- expected, + installed)"

desktop-file-validate "$prefix/share/applications/app.kelvara.Kelvara.desktop" >&2 || fail "desktop entry rejected"
# Under X11 the window's class is the application name; the entry names it, so the dock ties the two.
grep -qx 'StartupWMClass=Kelvara' "$prefix/share/applications/app.kelvara.Kelvara.desktop" ||
  fail "the desktop entry does not name the window class Kelvara"
# The tree as a whole: the metainfo, the desktop entry it launches and the icon that entry names.
if ! report=$(appstreamcli validate-tree --no-net "$prefix" 2>&1); then
  echo "$report" >&2
  fail "AppStream data rejected"
fi
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/app.kelvara.Kelvara.metainfo.xml" ||
  fail "the metainfo does not name release $version"

[[ $("$prefix/bin/kelvara-cli" --version) == "kelvara-cli $version" ]] || fail "installed kelvara-cli --version"
# The window answers --help and --version on a machine without a display, as kelvara-cli does.
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
"${headless[@]}" "$prefix/bin/kelvara" --help | grep -q -- --home || fail "installed kelvara --help without a display"
[[ $("${headless[@]}" "$prefix/bin/kelvara" --version) == "kelvara $version" ]] ||
  fail "installed kelvara --version without a display"
