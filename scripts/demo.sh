#!/usr/bin/env bash
# Builds Kinora and its demo show from a clean clone on Debian 12 (as root or
# with sudo), then runs the demo: build/demo/kinora-demo is the kinora program
# with the demo package appended to it.
#
# With a display (DISPLAY or WAYLAND_DISPLAY set) the show runs full screen
# until a key is pressed or the mouse moves. Without one, it runs for ten
# seconds on a private virtual X display (1280x720): screenshots taken at
# about 2, 5 and 9 seconds are saved in build/demo/screenshots/, then a key
# press ends the show.
#
# Environment: KINORA_JOBS (parallel jobs, default 2).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs="${KINORA_JOBS:-2}"
demo=build/demo/kinora-demo

bash scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKINORA_WERROR=ON
cmake --build build -j "$jobs"

if [[ ! -x $demo ]]; then
  echo "demo.sh: $demo was not made; see the configure messages above" >&2
  exit 1
fi

# run_show CMD...: the one place that starts the show. On the user's display
# it simply runs; without one, run_headless supplies a virtual display.
run_show() {
  if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
    "$@"
  else
    run_headless "$@"
  fi
}

# run_headless CMD...: runs the show on a private Xvfb for ten seconds,
# takes three screenshots, ends it with a key press and returns its exit
# status (124 when it did not end within ten seconds of the key press).
run_headless() {
  local shots=build/demo/screenshots
  # shellcheck source=scripts/xvfb-session.sh
  source scripts/xvfb-session.sh
  xvfb_session_install_trap
  echo "No display: starting a virtual X display (1280x720x24)"
  # Called from an `||` list, where set -e does not act: check each step.
  xvfb_session_start 1280x720x24 || return 1
  echo "Running on $DISPLAY for ten seconds"
  mkdir -p "$shots" || return 1
  rm -f "$shots"/shot-*.png

  local start=$EPOCHREALTIME pid
  "$@" &
  pid=$!
  xvfb_session_track_pid "$pid"

  local at n=0 taken=()
  for at in 2 5 9 10; do
    sleep_until "$start" "$at"
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "The show ended by itself after about $at s"
      break
    fi
    [[ $at == 10 ]] && break
    n=$((n + 1))
    if xvfb_session_screenshot "$shots/shot-$n.png"; then
      taken+=("$shots/shot-$n.png")
      echo "  screenshot at ${at} s: $shots/shot-$n.png"
    fi
  done

  local rc=0
  if kill -0 "$pid" 2>/dev/null; then
    echo "Pressing a key (xdotool key space)"
    xdotool key space
    xvfb_session_wait_pid "$pid" 10 || rc=$?
    if [[ $rc == 124 ]] && kill -0 "$pid" 2>/dev/null; then
      echo "The show did not end within 10 s of the key press; stopping it" >&2
      xvfb_session_stop_pid "$pid" 5
    fi
  else
    wait "$pid" || rc=$?
  fi

  xvfb_session_cleanup
  trap - EXIT INT TERM HUP
  if [[ ${#taken[@]} -gt 0 ]]; then
    echo "Screenshots (PNG, 1280x720) are in $(cd "$shots" && pwd)/: ${taken[*]##*/}"
  else
    echo "No screenshot was taken"
  fi
  return "$rc"
}

# sleep_until START SECONDS: sleeps until SECONDS (whole) after START, a
# value of $EPOCHREALTIME.
sleep_until() {
  local start_us=${1/[.,]/} now_us=${EPOCHREALTIME/[.,]/} left_us
  left_us=$((10#$start_us + $2 * 1000000 - 10#$now_us))
  ((left_us > 0)) || return 0
  sleep "$((left_us / 1000000)).$(printf '%06d' $((left_us % 1000000)))"
}

printf '\n==== Running %s\n' "$demo"
rc=0
run_show "$demo" || rc=$?
echo "kinora-demo exited with status $rc"

printf '\n==== The show it carries: build/bin/kinora-pkg info %s\n' "$demo"
build/bin/kinora-pkg info "$demo"

exit "$rc"
