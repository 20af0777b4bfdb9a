#!/usr/bin/env bash
# scripts/install.sh under a temporary HOME: the three programs on PATH, the
# desktop entry, the MIME type of .vxm and the icon installed, Vorbix the
# program that opens .vxm files; --uninstall takes all of it away again.
set -euo pipefail
BUILD=$(cd "${1:?build directory}" && pwd)
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
for tool in xdg-mime update-mime-database desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool missing (scripts/setup.sh installs it)"; exit 77; }
done
fail() { echo "FAIL: $*"; exit 1; }

HOME=$(mktemp -d)
export HOME
trap 'rm -rf "$HOME"' EXIT
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CURRENT_DESKTOP
export XDG_DATA_DIRS=/usr/share PATH=/usr/bin:/bin
data=$HOME/.local/share

bash "$SOURCE/scripts/install.sh" --build "$BUILD" || fail "install exit status $?"

for p in vorbix intro vxm; do [[ -x $HOME/.local/bin/$p ]] || fail "$p not installed"; done
found=$(env -i HOME="$HOME" PATH=/usr/bin:/bin bash -lc 'command -v vxm' || true)
[[ $found == "$HOME/.local/bin/vxm" ]] || fail "vxm not on PATH of a login shell (found '$found')"
"$HOME/.local/bin/vorbix" --version | grep -q '^vorbix [0-9]' || fail "vorbix --version"
"$HOME/.local/bin/vxm" --version | grep -q '^vxm [0-9]' || fail "vxm --version"

desktop-file-validate "$data/applications/vorbix.desktop" || fail "desktop entry does not validate"
grep -q "^Exec=$HOME/.local/bin/vorbix %f$" "$data/applications/vorbix.desktop" || fail "Exec line"
[[ -f $data/mime/application/x-vorbix-module.xml ]] || fail "MIME database not updated"
grep -q 'DrAVeNTo' "$data/mime/magic" 2>/dev/null || grep -q 'x-vorbix-module' "$data/mime/magic" \
  || fail "no signature rule in the MIME magic"
file "$data/icons/hicolor/256x256/apps/vorbix.png" | grep -q 'PNG image data, 256 x 256' || fail "icon"

default=$(xdg-mime query default application/x-vorbix-module)
[[ $default == vorbix.desktop ]] || fail "xdg-mime names '$default' for .vxm, want vorbix.desktop"

# Installing twice changes nothing twice.
bash "$SOURCE/scripts/install.sh" --build "$BUILD" >/dev/null || fail "second install"
(( $(grep -c 'Vorbix: ~/.local/bin on PATH' "$HOME/.profile") == 1 )) || fail "PATH added twice"

bash "$SOURCE/scripts/install.sh" --uninstall || fail "uninstall exit status $?"
for p in vorbix intro vxm; do [[ ! -e $HOME/.local/bin/$p ]] || fail "$p left behind"; done
for f in applications/vorbix.desktop mime/packages/vorbix.xml icons/hicolor/256x256/apps/vorbix.png \
         mime/application/x-vorbix-module.xml; do
  [[ ! -e $data/$f ]] || fail "$f left behind"
done
! grep -q 'Vorbix' "$HOME/.profile" || fail "PATH line left in .profile"
default=$(xdg-mime query default application/x-vorbix-module || true)
[[ -z $default ]] || fail "still a default for .vxm after uninstalling: '$default'"
echo "PASS"
