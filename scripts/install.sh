#!/usr/bin/env bash
# Installs Vorbix for the current user: vorbix, intro and vxm in ~/.local/bin
# (added to PATH through ~/.profile when it is not there yet), a desktop entry,
# the MIME type of .vxm modules (known by their signature at offset 1062, or
# by the name) with Vorbix as the program that opens them, and the icon.
#
#   bash scripts/install.sh                 build into build/, then install
#   bash scripts/install.sh --build DIR     install the programs built in DIR
#   bash scripts/install.sh --uninstall     remove everything this installed
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=
uninstall=false
while (($#)); do
  case $1 in
    --uninstall) uninstall=true ;;
    --build) shift; build_dir=${1:?--build needs a folder} ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "install: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done

bin_dir=$HOME/.local/bin
data_dir=${XDG_DATA_HOME:-$HOME/.local/share}
config_dir=${XDG_CONFIG_HOME:-$HOME/.config}
programs=(vorbix intro vxm)
mime_type=application/x-vorbix-module
desktop_file=$data_dir/applications/vorbix.desktop
mime_file=$data_dir/mime/packages/vorbix.xml
icon_file=$data_dir/icons/hicolor/256x256/apps/vorbix.png
profile=$HOME/.profile
profile_mark='# Vorbix: ~/.local/bin on PATH (scripts/install.sh)'

refresh_databases() {
  update-mime-database "$data_dir/mime" >/dev/null 2>&1 || true
  if command -v update-desktop-database >/dev/null; then
    update-desktop-database "$data_dir/applications" >/dev/null 2>&1 || true
  fi
  if command -v gtk-update-icon-cache >/dev/null; then
    gtk-update-icon-cache -q -t "$data_dir/icons/hicolor" 2>/dev/null || true
  fi
}

if $uninstall; then
  for p in "${programs[@]}"; do rm -f "$bin_dir/$p"; done
  rm -f "$desktop_file" "$mime_file" "$icon_file"
  if [[ -f $config_dir/mimeapps.list ]]; then
    sed -i "\\|^$mime_type=vorbix.desktop;\\{0,1\\}\$|d" "$config_dir/mimeapps.list"
  fi
  if [[ -f $profile ]] && grep -qF "$profile_mark" "$profile"; then
    # The mark and the line after it.
    sed -i "\\|^$profile_mark\$|,+1d" "$profile"
  fi
  mkdir -p "$data_dir/mime/packages"
  refresh_databases
  echo "Vorbix is uninstalled."
  exit 0
fi

for tool in update-mime-database xdg-mime; do
  if ! command -v "$tool" >/dev/null; then
    echo "install: $tool is missing (Debian: shared-mime-info, xdg-utils; scripts/setup.sh installs them)" >&2
    exit 1
  fi
done

if [[ -z $build_dir ]]; then
  build_dir=build
  bash scripts/setup.sh "$build_dir" --target vorbix intro vxm vorbix_icon
fi
for f in "${programs[@]}" vorbix.png; do
  if [[ ! -f $build_dir/$f ]]; then
    echo "install: $build_dir/$f is missing: build the targets vorbix intro vxm vorbix_icon first" >&2
    exit 1
  fi
done

mkdir -p "$bin_dir" "$(dirname "$desktop_file")" "$(dirname "$mime_file")" "$(dirname "$icon_file")" "$config_dir"
for p in "${programs[@]}"; do install -m 755 "$build_dir/$p" "$bin_dir/$p"; done
# The entry names the installed program, so it works whatever PATH the desktop session has.
sed "s|^Exec=vorbix |Exec=$bin_dir/vorbix |" desktop/vorbix.desktop > "$desktop_file"
install -m 644 desktop/vorbix-mime.xml "$mime_file"
install -m 644 "$build_dir/vorbix.png" "$icon_file"
refresh_databases
xdg-mime default vorbix.desktop "$mime_type"

case ":$PATH:" in
  *":$bin_dir:"*) ;;
  *)
    if ! { [[ -f $profile ]] && grep -qF "$profile_mark" "$profile"; }; then
      printf '%s\n%s\n' "$profile_mark" 'case ":$PATH:" in *":$HOME/.local/bin:"*) ;; *) PATH="$HOME/.local/bin:$PATH" ;; esac' >> "$profile"
    fi
    echo "Added $bin_dir to PATH in $profile: log in again (or run '. $profile') to use it."
    ;;
esac
echo "Vorbix is installed: ${programs[*]} in $bin_dir; .vxm files open with Vorbix."
