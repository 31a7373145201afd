#!/usr/bin/env bash
# Takes the pictures of the user guide (configurator/data/help/images) from the
# real windows: starts the programs of a finished build (default ./build) on
# the simulator under a virtual display (Xvfb), drives them with xdotool and
# grabs their windows with ImageMagick's import, reduced to 8-bit PNG.
# Needs what the build needs and
#     sudo apt-get install xvfb xdotool x11-utils imagemagick
# The pictures are committed (review them before committing new ones); CI
# does not take them.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
out=$src/configurator/data/help/images
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out"

# A display, a home and settings of our own.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export LANG=C.UTF-8 QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# The window whose title matches, waiting for it to appear.
window() { xdotool search --sync --limit 1 --name "$1"; }
# Grabs a window into NAME.png: 8-bit palette, no metadata.
grab() {
  sleep 0.7
  import -window "$1" "$work/grab.png"
  convert "$work/grab.png" -strip -colors 256 "PNG8:$out/$2.png"
  echo "  $2.png"
}
# Clicks at x,y inside a window.
click() {
  local x y
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y)=')"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
  sleep 0.4
}
# Keys to the window that has the focus: without a window manager, a window
# gets it by a click into it.
keys() { for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.15; done; }

echo "Quellor:"
"$build/configurator/shell/Quellor" --simulate --simulate-fast admin >"$work/quellor.log" 2>&1 &
pids+=($!)
main=$(window '^Конфигуратор$')
xdotool windowmove "$main" 0 0 windowsize "$main" 900 640
sleep 3  # the splash goes
click "$main" 450 300
keys ctrl+n
select=$(window '^Выберите устройство$')
click "$select" 350 70  # the list opens on its first model
keys Down Down Down Down Down Down Down Down Return  # Тарсель
grab "$select" select-model
click "$select" 208 163  # OK
xdotool search --sync --name 'Тарсель' >/dev/null
sleep 1
# The first two categories open, a pick list of the second loop open.
click "$main" 12 93
click "$main" 32 107
click "$main" 456 135
click "$main" 456 135
grab "$main" main-edit
keys Escape
# "Старт" asks for the port first: the first one of the list.
keys ctrl+p
port=$(window '^Выберите порт подключения$')
click "$port" 130 35
keys Down Return
grab "$port" port
click "$port" 55 75  # OK
message=$(window '^(Информация|Предупреждение|Ошибка|Подтверждение)$')
grab "$message" program-done
keys Return
# The report of the configuration: the printer button.
click "$main" 455 42
report=$(window '^Конфигуратор. Отчет о параметрах.$')
xdotool windowmove "$report" 0 0 windowsize "$report" 900 640
grab "$report" report
xdotool windowclose "$report" 2>/dev/null || keys Escape
kill "${pids[-1]}"

echo "Transmitter programmers:"
# Each program keeps its settings beside itself: a copy in a folder of ours.
for program in txrvkex txrsk; do
  exe=$(find "$build/transmitter/programs/$program" -maxdepth 1 -type f -name "$program" | head -1)
  [ -n "$exe" ] || continue
  mkdir -p "$work/$program" && cp "$exe" "$work/$program/"
  (cd "$work/$program" && "./$program" --simulate >"$work/$program.log" 2>&1) &
  pids+=($!)
  form=$(xdotool search --sync --limit 1 --classname "^$program$")
  sleep 3  # connected to the simulated box
  for id in $(xdotool search --classname "^$program$"); do
    [ "$(xdotool getwindowname "$id")" = "Имитатор программатора" ] && xdotool windowunmap "$id"
  done
  xdotool windowmove "$form" 0 0
  grab "$form" "$program"
  kill "${pids[-1]}"
done
