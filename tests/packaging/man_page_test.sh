#!/usr/bin/env bash
# The manual page renders without a single groff warning and names every command and option that the
# program's `--help` names, so the two cannot drift apart.
# Usage: man_page_test.sh MAN-PAGE PROGRAM
set -euo pipefail
page=$1 cli=$2
fail() { echo "man_page_test: $*" >&2; exit 1; }

warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[[ -z $warnings ]] || { echo "$warnings" >&2; fail "groff warns about $page"; }
# man-db sandboxes its formatters with seccomp, which some containers refuse; the rendering is the same.
warnings=$(MAN_DISABLE_SECCOMP=1 LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] || { echo "$warnings" >&2; fail "man warns about $page"; }

# Rendered without hyphenation on one long line per paragraph, so no name is split.
text=$(groff -man -Tascii -P-cbou -rHY=0 -rLL=2000n "$page" 2>/dev/null)
help=$("$cli" --help)
names=$(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
names+=$'\n'$(sed -n '/^Commands:/,$p' <<<"$help" | awk 'NR > 1 && /^  [a-z]/ {print $1}')
missing=()
for name in $names; do
  grep -qE -- "(^|[^a-z-])$name([^a-z-]|$)" <<<"$text" || missing+=("$name")
done
[[ ${#missing[@]} -eq 0 ]] || fail "$page does not name: ${missing[*]}"
