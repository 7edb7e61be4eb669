#!/usr/bin/env bash
# tools/run builds every program: run with its installing, building and starting stood in for, the targets it asks
# to build must bring vellumo, vellumo-intents and sendlet up to date (as the build tree's Ninja files say).
# Usage: run-builds-every-program.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tools" "$scratch/src" "$scratch/build/bin"
cp "$source_dir/tools/run" "$scratch/tools/run"
cp "$source_dir/src/CMakeLists.txt" "$scratch/src/"
printf '#!/bin/sh\n' > "$scratch/tools/install-deps"
printf '#!/bin/sh\necho "$@" > "%s/targets"\n' "$scratch" > "$scratch/tools/build"
printf '#!/bin/sh\n' > "$scratch/build/bin/vellumo"
chmod +x "$scratch/tools/"* "$scratch/build/bin/vellumo"
"$scratch/tools/run"
read -r -a targets < "$scratch/targets"
[ ${#targets[@]} -gt 0 ] || { echo "tools/run built everything, tests included" >&2; exit 1; }
inputs=$(ninja -C "$build_dir" -t inputs "${targets[@]}")
status=0
for program in vellumo vellumo-intents sendlet; do
  if ! grep -q "CMakeFiles/$program.dir/" <<<"$inputs"; then
    echo "tools/run does not build $program (it builds: ${targets[*]})" >&2
    status=1
  fi
done
exit $status
