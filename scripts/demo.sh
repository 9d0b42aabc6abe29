#!/usr/bin/env bash
# Builds Kinora and its demo show from a clean clone on Debian 12 (as root or
# with sudo), then runs the demo: build/demo/kinora-demo is the kinora program
# with the demo package appended to it.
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

# run_show CMD...: the one place that starts the show. Once kinora opens its
# full-screen window, this is where a virtual display is supplied when
# DISPLAY is unset.
run_show() {
  "$@"
}

printf '\n==== Running %s\n' "$demo"
rc=0
run_show "$demo" || rc=$?
echo "kinora-demo exited with status $rc"

printf '\n==== The show it carries: build/bin/kinora-pkg info %s\n' "$demo"
build/bin/kinora-pkg info "$demo"

exit "$rc"
