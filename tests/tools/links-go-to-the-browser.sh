#!/usr/bin/env bash
# With our desktop entries installed beside a browser whose entry sorts after sendlet's, and no default chosen yet, the
# desktop's own lookup (xdg-mime) gives web links to the browser and pictures and text files to Sendlet.
# Usage: links-go-to-the-browser.sh PACKAGING_DIR
set -euo pipefail
packaging=$1
command -v xdg-mime >/dev/null || { echo "xdg-mime is missing; tools/install-deps installs it" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/share/applications" "$scratch/home" "$scratch/config"
cp "$packaging/sendlet.desktop" "$packaging/vellumo.desktop" "$scratch/share/applications/"
cat > "$scratch/share/applications/web-browser.desktop" <<'ENTRY'
[Desktop Entry]
Type=Application
Name=Web Browser
Exec=web-browser %u
MimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;
ENTRY
failed=0
while read -r type expected; do
  answer=$(env -i PATH="$PATH" HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" \
    XDG_CONFIG_DIRS="$scratch/config" XDG_DATA_HOME="$scratch/home" XDG_DATA_DIRS="$scratch/share" \
    xdg-mime query default "$type")
  if [ "$answer" != "$expected" ]; then
    echo "$type: $answer, not $expected" >&2
    failed=1
  fi
done <<'TABLE'
x-scheme-handler/https web-browser.desktop
x-scheme-handler/http web-browser.desktop
image/png sendlet.desktop
image/jpeg sendlet.desktop
text/plain sendlet.desktop
x-scheme-handler/vellumo vellumo.desktop
TABLE
exit $failed
