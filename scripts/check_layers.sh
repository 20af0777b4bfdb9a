#!/usr/bin/env bash
# Checks that no source includes a header of a layer above its own:
#   platform/        -> nothing of the tracker, the intro or the tools
#   song/            -> song/ and platform/ only (the player never draws)
#   the file formats -> their own headers, song/ and platform/ only
#   screen/          -> screen/ and platform/ only (the whole main screen, which
#                       draws every editor, is composed in shell/)
#   intro/           -> intro/ and platform/ only
#   tools/           -> the formats, song/ and platform/ (vxm links no drawing code)
# Prints every include that breaks a rule; fails when there is one.
set -uo pipefail
cd "${1:-$(dirname "$0")/..}"

# files/ but the tracker's side of it (as CMakeLists.txt splits it).
formats=()
for f in files/*.h files/*.cpp; do
  [[ $f =~ /(file_loader|file_commands|file_browser|instrument_file)\.(h|cpp)$ ]] || formats+=("$f")
done

broken=0
# check FILES... -- ALLOWED-PREFIXES...
check() {
  local files=() allowed=()
  while (($#)) && [[ $1 != -- ]]; do files+=("$1"); shift; done
  shift
  allowed=("$@")
  local f line target ok
  for f in "${files[@]}"; do
    [[ -f $f ]] || continue
    while IFS= read -r line; do
      target=${line#*\"}
      target=${target%%\"*}
      [[ $target == */* ]] || continue  # a header beside the file
      ok=0
      for prefix in "${allowed[@]}"; do
        [[ $target == "$prefix"* ]] && ok=1
      done
      if ((!ok)); then
        echo "$f: includes $target"
        broken=1
      fi
    done < <(grep -E '^\s*#\s*include\s+"' "$f")
  done
}

format_headers=()
for f in "${formats[@]}"; do [[ $f == *.h ]] && format_headers+=("$f"); done

check $(find platform -name '*.h' -o -name '*.cpp') -- platform/
check song/*.h song/*.cpp -- song/ platform/
check screen/*.h screen/*.cpp -- screen/ platform/
check intro/*.h intro/*.cpp -- intro/ platform/
check "${formats[@]}" -- "${format_headers[@]}" song/ platform/
check $(find tools -name "*.h" -o -name "*.cpp") -- tools/ "${format_headers[@]}" song/ platform/
exit $broken
