#!/usr/bin/env bash
# Once installed into a prefix (its programs on the search path, as GIO lists only entries whose program it finds), the
# desktop's own lookup knows the handler of the vellumo URL scheme.
# Usage: installed-entry-handles-the-scheme.sh BUILD_DIR
set -euo pipefail
build=$1
command -v gio >/dev/null || { echo "gio is missing (libglib2.0-bin)" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/config"
cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log" >&2; exit 1; }
answer=$(env -i PATH="$scratch/prefix/bin:$PATH" HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_CONFIG_DIRS="$scratch/config" \
  XDG_DATA_HOME="$scratch/home" XDG_DATA_DIRS="$scratch/prefix/share" gio mime x-scheme-handler/vellumo 2>&1 || true)
if ! grep -q 'vellumo\.desktop' <<<"$answer"; then
  echo "gio mime x-scheme-handler/vellumo: $answer" >&2
  exit 1
fi
