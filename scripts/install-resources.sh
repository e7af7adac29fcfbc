#!/usr/bin/env bash
# Installs the app's fonts and symbols into Resources/ from the npm registry:
#   Resources/Fonts/BricolageGrotesque.ttf, Resources/Fonts/Figtree.ttf
#   Resources/Symbols/regular/*.svg, Resources/Symbols/fill/*-fill.svg
# The fonts ship as woff2; they are decompressed and renamed so that
# fontconfig lists exactly the families "Bricolage Grotesque" and "Figtree".
# Idempotent and quiet when everything is already in place. Nothing here is
# committed: Resources/Fonts and Resources/Symbols are ignored by git.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
resources="$here/Resources"

bricolage="@fontsource-variable/bricolage-grotesque@5.3.0"
figtree="@fontsource-variable/figtree@5.3.0"
phosphor="@phosphor-icons/core@2.1.1"
fonts_stamp="$bricolage $figtree names-v1"
symbols_stamp="$phosphor"

# Debian's interpreter carries python3-fonttools; another python3 first on
# PATH may not.
python=/usr/bin/python3

fonts_ok() {
  [ -f "$resources/Fonts/BricolageGrotesque.ttf" ] && [ -f "$resources/Fonts/Figtree.ttf" ] &&
    [ "$(cat "$resources/Fonts/.installed" 2>/dev/null)" = "$fonts_stamp" ]
}
symbols_ok() {
  [ -d "$resources/Symbols/regular" ] && [ -d "$resources/Symbols/fill" ] &&
    [ "$(cat "$resources/Symbols/.installed" 2>/dev/null)" = "$symbols_stamp" ]
}

if fonts_ok && symbols_ok; then
  exit 0
fi

for tool in npm tar woff2_decompress "$python"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "install-resources: $tool is missing; run scripts/setup.sh as root" >&2
    exit 1
  fi
done

# A private working folder (mktemp -d makes it 0700), removed on any exit
# together with an unfinished staging folder.
work="$(mktemp -d "${TMPDIR:-/tmp}/tamboro-resources.XXXXXXXX")"
staged=""
trap 'rm -rf "$work"; if [ -n "$staged" ]; then rm -rf "$staged"; fi' EXIT

# Fetches one package tarball and unpacks it into $work/<name>/package.
fetch() {
  local package="$1" name="$2"
  mkdir -p "$work/$name"
  (cd "$work/$name" && npm pack --silent --ignore-scripts "$package" >/dev/null)
  tar -xzf "$work/$name"/*.tgz -C "$work/$name"
}

# Replaces $resources/<dir> by a finished staging folder in one rename, so an
# interrupted run never leaves a half-filled folder behind.
replace() {
  local staged="$1" dir="$2"
  mkdir -p "$resources"
  rm -rf "$resources/$dir.old"
  if [ -e "$resources/$dir" ]; then mv "$resources/$dir" "$resources/$dir.old"; fi
  mv "$staged" "$resources/$dir"
  rm -rf "$resources/$dir.old"
}

if ! fonts_ok; then
  echo "install-resources: installing fonts"
  fetch "$bricolage" bricolage
  fetch "$figtree" figtree
  mkdir -p "$resources"
  staged="$(mktemp -d "$resources/.Fonts.XXXXXXXX")"
  cp "$work/bricolage/package/files/bricolage-grotesque-latin-standard-normal.woff2" "$work/BricolageGrotesque.woff2"
  cp "$work/figtree/package/files/figtree-latin-wght-normal.woff2" "$work/Figtree.woff2"
  woff2_decompress "$work/BricolageGrotesque.woff2" >/dev/null
  woff2_decompress "$work/Figtree.woff2" >/dev/null
  "$python" - "$work" "$staged" <<'PY'
import sys
from fontTools.ttLib import TTFont

work, out = sys.argv[1], sys.argv[2]
for stem, family in (("BricolageGrotesque", "Bricolage Grotesque"), ("Figtree", "Figtree")):
    font = TTFont(f"{work}/{stem}.ttf")
    names = font["name"]
    # The packaged fonts carry the name of their default instance
    # ("Bricolage Grotesque 96pt ExtraBold", "Figtree Light"); the app asks
    # for the plain family and drives the axes itself.
    names.names = [n for n in names.names if n.nameID not in (1, 2, 4, 6, 16, 17)]
    for name_id, value in ((1, family), (2, "Regular"), (4, family), (6, family.replace(" ", ""))):
        names.setName(value, name_id, 3, 1, 0x409)
    font.save(f"{out}/{stem}.ttf")
PY
  echo "$fonts_stamp" >"$staged/.installed"
  chmod 755 "$staged"
  replace "$staged" Fonts
  staged=""
fi

if ! symbols_ok; then
  echo "install-resources: installing symbols"
  fetch "$phosphor" phosphor
  mkdir -p "$resources"
  staged="$(mktemp -d "$resources/.Symbols.XXXXXXXX")"
  cp -r "$work/phosphor/package/assets/regular" "$staged/regular"
  cp -r "$work/phosphor/package/assets/fill" "$staged/fill"
  echo "$symbols_stamp" >"$staged/.installed"
  chmod 755 "$staged"
  replace "$staged" Symbols
  staged=""
fi
