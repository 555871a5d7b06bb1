#!/usr/bin/env bash
# Fails when an include in src/ runs up the floors. Floors, lowest first:
#   platform (core; then geo and ui; then media, map and qt)
#   toolkit (text and variables; then bricks)
#   catalogue, readers, location, filelist
#   views (imagepreview, infopane, tables, map, editors)
#   app and gallery (the two programs)
# A room may include its own files and those of any lower floor; rooms on one floor never include
# each other. A folder missing from the list below fails too, so that the list stays complete.
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/../src" && pwd)"

declare -A floor=(
  [platform/core]=0 [platform/geo]=1 [platform/ui]=1
  [platform/media]=2 [platform/map]=2 [platform/qt]=2
  [toolkit/text]=3 [toolkit/variables]=3 [toolkit/bricks]=4
  [catalogue]=5 [readers]=6 [location]=7 [filelist]=8
  [views/imagepreview]=9 [views/infopane]=9 [views/tables]=9 [views/map]=9 [views/editors]=9
  [app]=10 [gallery]=10
)

# The room of a path under src/ into `room`: two levels in platform, toolkit and views, one
# elsewhere (no subshell: it runs for every include).
room_of() {
  local first="${1%%/*}" rest="${1#*/}"
  case "$first" in
    platform | toolkit | views) room="$first/${rest%%/*}" ;;
    *) room="$first" ;;
  esac
}

status=0
declare -A unplaced=()
# Every quoted include of src/ at once, as "path:included".
while IFS= read -r line; do
  relative="${line%%:*}"
  included="${line#*:}"
  included="${included#*\"}"
  included="${included%%\"*}"
  room_of "$relative"
  from="$room"
  if [[ -z "${floor[$from]+set}" ]]; then
    [[ -n "${unplaced[$from]+set}" ]] || echo "$relative: the room $from has no floor (tools/check_layers.sh)"
    unplaced[$from]=1
    status=1
    continue
  fi
  [[ "$included" == */* ]] || continue  # beside the file, in its own room
  room_of "$included"
  to="$room"
  [[ "$to" == "$from" ]] && continue
  if [[ -z "${floor[$to]+set}" ]]; then
    echo "$relative: includes $included from $to, which has no floor"
    status=1
  elif ((floor[$to] >= floor[$from])); then
    echo "$relative: includes $included, from $to, which is not below $from"
    status=1
  fi
done < <(cd "$src" && grep -rHE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' .  | sed 's#^\./##')
exit "$status"
