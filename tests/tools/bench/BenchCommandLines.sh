#!/bin/sh
# The benchmark programs' command lines, run as a user would:
#   pictures BENCH  the photo is made in a folder of the run's own and removed
#                   after it; a file in the shared temporary folder is never read
#   swf-help BENCH  --help prints the usage on standard output and exits 0
set -eu
check=$1
bench=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

case $check in
pictures)
  # A planted file under the name the photo once had: reading it would fail the run.
  mkdir "$scratch/tmp"
  printf 'not a photo' >"$scratch/tmp/kinora-bench-photo-4000x3000.jpg"
  TMPDIR=$scratch/tmp "$bench" --repeat 1 >"$scratch/out" 2>&1 || {
    cat "$scratch/out"
    exit 1
  }
  grep -q "bytes to composed frame" "$scratch/out"
  left=$(ls -A "$scratch/tmp")
  [ "$left" = kinora-bench-photo-4000x3000.jpg ] || {
    echo "left in the temporary folder: $left"
    exit 1
  }
  ;;
swf-help)
  "$bench" --help >"$scratch/out" 2>/dev/null
  head -n 1 "$scratch/out" | grep -q "^usage: kinora-bench-swf-fixtures" || {
    cat "$scratch/out"
    exit 1
  }
  if "$bench" --bogus >/dev/null 2>&1; then
    echo "an unknown option was taken"
    exit 1
  fi
  ;;
*)
  echo "unknown check $check"
  exit 2
  ;;
esac
