#!/usr/bin/env bash
# The bash completion parses, and completes commands, fixed option values and folders as a user typing
# would get them: each row is the command line typed so far and the expected candidates.
# Usage: bash_completion_test.sh COMPLETION-FILE
set -euo pipefail
script=$1
fail() { echo "bash_completion_test: $*" >&2; exit 1; }

bash -n "$script" || fail "$script does not parse"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/Studio" "$tree/Samples"
touch "$tree/Stems.json"

# Runs in a child bash, as an interactive shell would load it: bash-completion first, then the file.
complete_line() { # complete_line WORD... (the last word is the one being completed)
  bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _kelvara_cli kelvara-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd " "
  ' complete_line "$script" "$@"
}

failures=0
check() { # check "EXPECTED" WORD...
  local expected=$1
  shift
  local got
  got=$(complete_line "$@")
  if [[ $got != "$expected" ]]; then
    echo "completing '$*': expected '$expected', got '$got'" >&2
    failures=$((failures + 1))
  fi
}
check "scan" kelvara-cli sc
check "page-text" kelvara-cli pa
check "csv json table" kelvara-cli scan --format ""
check "json" kelvara-cli report --format j
check "all apps extensions warnings" kelvara-cli scan --page ""
check "attention warning" kelvara-cli report --fail-on ""
check "--no-default-roots --no-progress" kelvara-cli scan --no
check "import" kelvara-cli sources im
check "$tree/Samples $tree/Studio" kelvara-cli scan --home "$tree/S"
check "$tree/Samples $tree/Studio" kelvara-cli scan "$tree/S"
check "$tree/Samples $tree/Stems.json $tree/Studio" kelvara-cli report --output "$tree/S"
check "" kelvara-cli analyze --name ""
check "add machines remove summary" kelvara-cli fleet ""
check "csv html json table" kelvara-cli fleet summary --format ""
check "csv json table" kelvara-cli fleet machines --format ""
check "--db --machine-name" kelvara-cli fleet add --""
check "$tree/Stems.json $tree/Studio" kelvara-cli fleet add "$tree/St"
check "--machine-name" kelvara-cli scan --m
((failures == 0)) || fail "$failures completion(s) wrong"
