#!/usr/bin/env bash
# Fails on C++ files that clang-format would change, and on clang-tidy findings
# (.clang-tidy) in the changed sources.
#   scripts/check-style.sh BUILD_DIR          sources changed since BASE (below)
#   scripts/check-style.sh BUILD_DIR --all    every source (about 15 CPU minutes)
#   scripts/check-style.sh --fix              reformats the files clang-format would change
# BASE: $VELMORA_TIDY_BASE, else the merge base with main on another branch, else the
# newest 3 commits (what a clean clone of main has just received).
set -euo pipefail
cd "$(dirname "$0")/.."

format=clang-format-14
tidy=clang-tidy-14
mapfile -t sources < <(git ls-files '*.cpp' '*.h')

if [[ "${1:-}" == "--fix" ]]; then
  "$format" -i "${sources[@]}"
  exit 0
fi
build=${1:?usage: check-style.sh BUILD_DIR [--all] | --fix}

status=0
echo "== clang-format =="
if ! "$format" --dry-run --Werror "${sources[@]}"; then
  echo "Run scripts/check-style.sh --fix to reformat these files."
  status=1
fi

echo "== clang-tidy =="
if [[ "${2:-}" == "--all" ]]; then
  mapfile -t changed < <(git ls-files '*.cpp')
else
  base=${VELMORA_TIDY_BASE:-}
  if [[ -z "$base" ]]; then
    branch=$(git rev-parse --abbrev-ref HEAD)
    if [[ "$branch" != main ]] && git rev-parse -q --verify main >/dev/null; then
      base=$(git merge-base HEAD main)
    else
      base=$(git rev-list --max-count=4 HEAD | tail -n 1)
    fi
  fi
  mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" HEAD -- '*.cpp')
fi
# Only sources the build compiles (a fuzz target outside this build has no flags).
tidyable=()
for f in "${changed[@]}"; do
  if grep -q "\"file\": \"$PWD/$f\"" "$build/compile_commands.json"; then
    tidyable+=("$f")
  fi
done
echo "${#tidyable[@]} source(s)"
if ((${#tidyable[@]})); then
  if ! printf '%s\n' "${tidyable[@]}" |
      xargs -P"$(nproc)" -n2 "$tidy" -p "$build" --quiet \
        --extra-arg=-Wno-unknown-warning-option 2> >(grep -v "warnings generated" >&2); then
    status=1
  fi
fi
exit $status
