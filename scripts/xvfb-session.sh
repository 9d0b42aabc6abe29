# shellcheck shell=bash
# Sourceable helpers for running Kinora on a private virtual X display.
#
#   source scripts/xvfb-session.sh
#   xvfb_session_install_trap          # clean up on exit, Ctrl-C or SIGTERM
#   xvfb_session_start 1280x720x24     # sets DISPLAY and XAUTHORITY
#   some_program & xvfb_session_track_pid $!
#   xvfb_session_screenshot shot.png
#   xvfb_session_wait_pid "$pid" 5     # bounded wait; returns the exit status
#
# The server is started with -noreset (so it does not reset, and move the
# pointer back to the centre, each time its last client disconnects),
# -nolisten tcp, a fresh MIT-MAGIC-COOKIE in a private authority file and a
# display number it picks itself (-displayfd). Everything is removed by
# xvfb_session_cleanup, which the trap runs.

# Not meant to be run on its own.
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  echo "xvfb-session.sh: source this file from a bash script" >&2
  exit 2
fi

XVFB_SESSION_PID=""
XVFB_SESSION_DIR=""
XVFB_SESSION_DISPLAY=""
XVFB_SESSION_PIDS=()       # processes to stop at cleanup (besides Xvfb)
XVFB_SESSION_ON_EXIT=()    # extra commands to run at cleanup, last first
XVFB_SESSION_CLEANED=0

# xvfb_session_start [WxHxD]: starts Xvfb and exports DISPLAY and XAUTHORITY.
# Returns 1 (with a message) if the server does not come up within 10 s.
xvfb_session_start() {
  local screen=${1:-1024x768x24}
  if [[ -n $XVFB_SESSION_PID ]]; then
    echo "xvfb-session: a server is already running (pid $XVFB_SESSION_PID)" >&2
    return 1
  fi
  local cmd
  for cmd in Xvfb xauth; do
    command -v "$cmd" >/dev/null || { echo "xvfb-session: $cmd is not installed" >&2; return 1; }
  done
  XVFB_SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kinora-xvfb.XXXXXX") || return 1
  local dir=$XVFB_SESSION_DIR

  local cookie
  if command -v mcookie >/dev/null; then
    cookie=$(mcookie)
  else
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  fi
  # The server loads every cookie in its file whatever display it is filed
  # under, so the server's copy can be written before the number is known;
  # the clients' file gets the cookie under the real display once it is.
  : >"$dir/server.auth"
  : >"$dir/client.auth"
  chmod 600 "$dir/server.auth" "$dir/client.auth"
  xauth -q -f "$dir/server.auth" add :0 . "$cookie" || return 1

  local log=$dir/xvfb.log numfile=$dir/display fd
  exec {fd}>"$numfile"
  Xvfb -displayfd "$fd" -screen 0 "$screen" -nolisten tcp -noreset \
    -auth "$dir/server.auth" >"$log" 2>&1 &
  XVFB_SESSION_PID=$!
  exec {fd}>&-

  # Xvfb writes the number (and a newline) once it accepts connections.
  local i number=""
  for ((i = 0; i < 100; i++)); do
    if [[ $(wc -l <"$numfile") -ge 1 ]]; then
      number=$(tr -dc '0-9' <"$numfile")
      break
    fi
    if ! kill -0 "$XVFB_SESSION_PID" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if [[ -z $number ]]; then
    echo "xvfb-session: Xvfb did not start; its log:" >&2
    sed 's/^/  /' "$log" >&2
    xvfb_session_stop
    return 1
  fi
  xauth -q -f "$dir/client.auth" add ":$number" . "$cookie" || { xvfb_session_stop; return 1; }
  XVFB_SESSION_DISPLAY=":$number"
  export DISPLAY=":$number"
  export XAUTHORITY="$dir/client.auth"
  # A private X display: nothing should go looking for a Wayland one.
  unset WAYLAND_DISPLAY
  # Qt warns on every start without a runtime folder; give it a private one.
  if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    mkdir -m 700 "$dir/runtime" && export XDG_RUNTIME_DIR="$dir/runtime"
  fi
  return 0
}

# xvfb_session_track_pid PID...: stop these processes at cleanup if they are
# still running (SIGTERM, then SIGKILL after 5 s).
xvfb_session_track_pid() {
  XVFB_SESSION_PIDS+=("$@")
}

# xvfb_session_on_exit 'COMMAND': run COMMAND (with eval) at cleanup.
xvfb_session_on_exit() {
  XVFB_SESSION_ON_EXIT+=("$1")
}

# xvfb_session_wait_pid PID SECONDS: waits at most SECONDS for the child PID
# to end. Returns its exit status, or 124 if it is still running.
xvfb_session_wait_pid() {
  local pid=$1 seconds=${2:-5} i rc=0
  for ((i = 0; i < seconds * 10; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then return 124; fi
  wait "$pid" 2>/dev/null || rc=$?
  return "$rc"
}

# xvfb_session_stop_pid PID [SECONDS]: SIGTERM, a bounded wait, then SIGKILL.
xvfb_session_stop_pid() {
  local pid=$1 seconds=${2:-5}
  kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
  kill -TERM "$pid" 2>/dev/null
  if ! xvfb_session_wait_pid "$pid" "$seconds"; then
    if kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
    fi
  fi
  return 0
}

# xvfb_session_stop: stops the server and removes its folder.
xvfb_session_stop() {
  if [[ -n $XVFB_SESSION_PID ]]; then
    xvfb_session_stop_pid "$XVFB_SESSION_PID" 5
    XVFB_SESSION_PID=""
  fi
  if [[ -n $XVFB_SESSION_DIR && -d $XVFB_SESSION_DIR ]]; then
    rm -rf -- "$XVFB_SESSION_DIR"
  fi
  if [[ -n $XVFB_SESSION_DIR ]]; then
    [[ ${XDG_RUNTIME_DIR:-} == "$XVFB_SESSION_DIR"/* ]] && unset XDG_RUNTIME_DIR
    [[ ${XAUTHORITY:-} == "$XVFB_SESSION_DIR"/* ]] && unset XAUTHORITY
  fi
  if [[ -n $XVFB_SESSION_DISPLAY && ${DISPLAY:-} == "$XVFB_SESSION_DISPLAY" ]]; then
    unset DISPLAY
  fi
  XVFB_SESSION_DISPLAY=""
  XVFB_SESSION_DIR=""
}

# xvfb_session_cleanup: stops the tracked processes, runs the exit commands
# (last registered first) and stops the server. Safe to call more than once.
xvfb_session_cleanup() {
  [[ $XVFB_SESSION_CLEANED == 1 ]] && return 0
  XVFB_SESSION_CLEANED=1
  local pid i
  for pid in "${XVFB_SESSION_PIDS[@]}"; do
    xvfb_session_stop_pid "$pid" 5
  done
  for ((i = ${#XVFB_SESSION_ON_EXIT[@]} - 1; i >= 0; i--)); do
    eval "${XVFB_SESSION_ON_EXIT[i]}" || true
  done
  xvfb_session_stop
}

# xvfb_session_install_trap: cleanup on normal exit, and on SIGINT, SIGTERM
# and SIGHUP (which then end the script with 128 + the signal number).
xvfb_session_install_trap() {
  trap 'xvfb_session_cleanup' EXIT
  trap 'xvfb_session_cleanup; trap - INT; exit 130' INT
  trap 'xvfb_session_cleanup; exit 143' TERM
  trap 'xvfb_session_cleanup; exit 129' HUP
}

# xvfb_session_screenshot FILE.png: saves the whole screen of $DISPLAY.
xvfb_session_screenshot() {
  local out=$1
  if (
    set -o pipefail
    xwd -root -silent -display "$DISPLAY" | xwdtopnm 2>/dev/null | pnmtopng 2>/dev/null >"$out.part"
  ); then
    mv -f -- "$out.part" "$out"
  else
    rm -f -- "$out.part"
    echo "xvfb-session: screenshot $out failed" >&2
    return 1
  fi
}
