#!/usr/bin/env bash
# Transitions through the real window at 1920x1080 and 3840x2160, each on a
# private virtual X server, with the toolkit's shared-memory images and
# without them: build/bin/kinora-bench-onscreen's table for each run.
#   scripts/bench-onscreen.sh [BUILD_DIR] [extra bench options]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build}"
shift || true
bench="$build/bin/kinora-bench-onscreen"
if [[ ! -x $bench ]]; then
  echo "bench-onscreen.sh: $bench is not built (cmake --build $build --target kinora-bench-onscreen)" >&2
  exit 1
fi

# shellcheck source=scripts/xvfb-session.sh
source scripts/xvfb-session.sh
xvfb_session_install_trap

for size in 1920x1080 3840x2160; do
  xvfb_session_start "${size}x24"
  for shm in "" 1; do
    echo
    echo "== $size, ${shm:+no }shared memory"
    # The toolkit turns shared memory off when the variable is set at all,
    # even to nothing: unset it for the run that should use it.
    if [[ -n $shm ]]; then
      QT_XCB_NO_MITSHM=1 "$bench" "$@"
    else
      env -u QT_XCB_NO_MITSHM "$bench" "$@"
    fi
  done
  xvfb_session_stop
done
