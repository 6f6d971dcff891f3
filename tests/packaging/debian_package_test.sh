#!/usr/bin/env bash
# cpack builds the Debian package from the build tree: it holds the installed files under /usr, depends on the
# Qt libraries it links and the QML modules it loads, apt accepts it, and kelvara-cli runs from the unpacked tree.
# Usage: debian_package_test.sh BUILD-DIR INSTALLED-FILES VERSION SAMPLE-TREE
set -euo pipefail
build=$1 expected=$2 version=$3 samples=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "debian_package_test: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
packages=("$work"/out/kelvara_"$version"_*.deb)
[[ -f ${packages[0]} ]] || fail "no kelvara_${version}_*.deb in $(ls "$work/out")"
deb=${packages[0]}

for field in Package:kelvara Version:"$version" Section:utils; do
  [[ $(dpkg-deb -f "$deb" "${field%%:*}") == "${field#*:}" ]] || fail "control field ${field%%:*} is not ${field#*:}"
done
[[ -n $(dpkg-deb -f "$deb" Maintainer) && -n $(dpkg-deb -f "$deb" Description) ]] || fail "no maintainer or description"
depends=$(dpkg-deb -f "$deb" Depends)
# Computed from the linked libraries (the first four) and stated for what is loaded at run time (the rest).
for needed in libqt6core6 libqt6quick6 libicu libplist qml6-module-qtquick-controls qml6-module-qtquick-layouts \
              libqt6svg6 fonts-material-design-icons-iconfont libqt6sql6-sqlite; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

diff -u <(sed 's|^|usr/|' "$expected") <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | LC_ALL=C sort) >&2 ||
  fail "the package's files differ from $expected (- expected, + packaged)"

# The distribution's own checks: not one error or warning, and the programs built with its hardening.
if ! tags=$(lintian --fail-on error,warning --display-info "$deb" 2>&1); then
  echo "$tags" >&2
  fail "lintian rejects $deb"
fi
if grep -E '^[EWI]: kelvara: hardening-' <<<"$tags" >&2; then
  fail "the programs lack the distribution's hardening"
fi
[[ $(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/kelvara/copyright | grep -c '^License: Apache-2.0$') -ge 1 ]] ||
  fail "the copyright file does not name Apache-2.0"

# Every dependency resolves against what apt knows (the build's own dependencies are installed already).
if ! plan=$(apt-get install --simulate "$deb" 2>&1) || ! grep -q '^Inst kelvara ' <<<"$plan"; then
  echo "$plan" >&2
  fail "apt would not install $deb"
fi

dpkg-deb -x "$deb" "$work/root"
cli=$work/root/usr/bin/kelvara-cli
[[ $("$cli" --version) == "kelvara-cli $version" ]] || fail "unpacked kelvara-cli --version"
report=$(HOME=$work "$cli" scan --no-default-roots --no-progress --format csv "$samples") || fail "unpacked scan failed"
grep -q '"Legacy Tool".*"Nur Intel"' <<<"$report" || { echo "$report" >&2; fail "the scan of $samples misses Legacy Tool"; }
