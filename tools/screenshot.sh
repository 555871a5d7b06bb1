#!/usr/bin/env bash
# Takes docs/screenshot.png: the program on a virtual display with a copy of a few fixture files
# (or of FOLDER, when given), its settings empty, pictured by its own window once the picture
# stops changing. Usage: bash tools/screenshot.sh [FOLDER] [OUTPUT.png]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="$root/build/bin/pellora"
output="$(realpath -m "${2:-$root/docs/screenshot.png}")"
[ -x "$program" ] || { echo "build the program first (see README)" >&2; exit 1; }

work="$(mktemp -d)"
display_pid=""
program_pid=""
cleanup() {
  set +e
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

folder="$work/Trip"
mkdir -p "$folder" "$work/automation" "$work/settings"
chmod 700 "$work/automation"
if [ -n "${1:-}" ]; then
  # An empty FOLDER means the fixtures, never "/".
  [ -d "$1" ] || { echo "no folder $1" >&2; exit 1; }
  cp -R "$1"/. "$folder"/
else
  cp "$root"/tests/fixtures/location_*.jpg "$root"/tests/fixtures/padded_make.jpg "$root"/tests/fixtures/quicktime_gps.mov \
     "$root"/tests/fixtures/media/{photo.jpg,movie.mov,audio.m4a,tag_v24.mp3} "$folder"/
fi

# Xvfb picks a free display and writes its number to the descriptor.
exec 3< <(Xvfb -displayfd 1 -screen 0 1400x900x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
for _ in 1 2; do
  read -r first second <&3
  if [ "$first" = pid ]; then display_pid=$second; else display=$first; fi
done
DISPLAY=":$display" QT_QPA_PLATFORM=xcb PELLORA_APPEARANCE="${PELLORA_APPEARANCE:-light}" \
  PELLORA_DEFAULTS="$work/settings/defaults.json" PELLORA_AUTOMATION_SOCKET="$work/automation/socket" \
  XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
  "$program" "$folder" >"$work/program.log" 2>&1 &
program_pid=$!

python3 - "$work/automation/socket" "$work/shot" "$output" <<'PY'
import filecmp, os, shutil, socket, sys, time
path, shot, output = sys.argv[1:4]
deadline = time.monotonic() + 120  # a cap for a program that hangs
def ask(line):
    s = socket.socket(socket.AF_UNIX)
    s.connect(path)
    s.sendall((line + "\n").encode())
    reply = s.makefile().readline()
    s.close()
    return reply
while True:
    try:
        # The main window hides its title: any window shown will do.
        if len(ask("windows").rstrip("\n").split("\t")) > 1:
            break
    except OSError:
        pass
    if time.monotonic() > deadline:
        sys.exit("the program did not show its window")
    time.sleep(0.1)
# The window is pictured once two pictures in a row agree: the reads have arrived and painted.
previous, count = None, 0
while True:
    count += 1
    name = f"{shot}-{count}.png"
    if not ask("screenshot\t" + name).startswith("ok"):
        sys.exit("the program could not take its picture")
    if previous and filecmp.cmp(previous, name, shallow=False):
        break
    previous = name
    if time.monotonic() > deadline:
        break
    time.sleep(0.5)
os.makedirs(os.path.dirname(output), exist_ok=True)
shutil.copy(name, output)
print(output)
PY
