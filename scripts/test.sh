#!/usr/bin/env bash
# The full check, from a clean clone on Debian 12 (as root or with sudo):
#   1. installs the packages in scripts/debian-packages.txt;
#   2. builds everything in build/ (RelWithDebInfo, warnings are errors) and
#      runs the tests;
#   3. builds build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer
#      and runs the tests again;
#   4. builds the libFuzzer targets in build-fuzz/ with clang and fuzzes them
#      for KINORA_FUZZ_BUDGET seconds in all (default 360), shared equally
#      between the targets, each over a scratch copy of its seed corpus.
# Exits non-zero on the first failure and prints the time of each stage.
#
# Environment: KINORA_JOBS (parallel jobs, default 2), KINORA_FUZZ_BUDGET.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs="${KINORA_JOBS:-2}"
fuzz_budget="${KINORA_FUZZ_BUDGET:-360}"
if ! [[ $fuzz_budget =~ ^[1-9][0-9]*$ ]]; then
  echo "test.sh: KINORA_FUZZ_BUDGET must be a positive whole number of seconds" >&2
  exit 2
fi
fuzz_seconds=0  # each target's share, once the targets are known

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

stage_names=()
stage_times=()
stage=""
stage_start=0
passed=0

begin() {
  stage="$1"
  stage_start=$SECONDS
  printf '\n==== %s\n' "$stage"
}

end() {
  stage_names+=("$stage")
  stage_times+=($((SECONDS - stage_start)))
  stage=""
}

summary() {
  local rc=$?
  printf '\n==== Summary\n'
  local i
  for i in "${!stage_names[@]}"; do
    printf '  %-24s %6ds\n' "${stage_names[$i]}" "${stage_times[$i]}"
  done
  if [[ -n $stage ]]; then
    printf '  %-24s %6ds  FAILED\n' "$stage" $((SECONDS - stage_start))
  fi
  printf '  %-24s %6ds\n' "total" "$SECONDS"
  if [[ $rc -eq 0 ]]; then
    echo "test.sh: $passed passed, 0 failed"
  else
    echo "test.sh: FAILED in stage '${stage:-?}' (exit $rc)"
  fi
}
trap summary EXIT

# run_ctest BUILD_DIR: runs the tests of one build and adds their count to
# $passed. A failing test, or a build with no tests at all, ends the script.
run_ctest() {
  local dir="$1" log="$1/ctest.log" counts
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" 2>&1 | tee "$log"
  counts="$(sed -nE 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' "$log" | tail -n 1)"
  if [[ -z $counts ]]; then
    echo "test.sh: no result line in $log" >&2
    return 1
  fi
  passed=$((passed + ${counts#* } - ${counts% *}))
}

# run_fuzzer NAME EXE: fuzzes for $fuzz_seconds over a scratch copy of
# tests/fuzz/corpus/NAME; crash inputs are kept in build-fuzz/fuzz-run/NAME/.
run_fuzzer() {
  local name="$1" exe="$2"
  local work="build-fuzz/fuzz-run/$name"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  if [[ -d tests/fuzz/corpus/$name ]]; then
    cp -R "tests/fuzz/corpus/$name/." "$work/corpus/"
  fi
  local args=(-max_total_time="$fuzz_seconds" -timeout=30 -rss_limit_mb=4096
              -print_final_stats=1 -artifact_prefix="$work/artifacts/")
  if [[ -f tests/fuzz/$name.dict ]]; then
    args+=(-dict="tests/fuzz/$name.dict")
  fi
  local seeds
  seeds="$(find "$work/corpus" -type f | wc -l)"
  echo "fuzzing $name for ${fuzz_seconds}s from $seeds seeds"
  if "$exe" "${args[@]}" "$work/corpus" >"$work/fuzz.log" 2>&1 </dev/null; then
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/fuzz.log" || true
    echo "fuzz $name: no crash; corpus now $(find "$work/corpus" -type f | wc -l) inputs"
    passed=$((passed + 1))
  else
    tail -n 80 "$work/fuzz.log"
    echo "fuzz $name: FAILED; log $work/fuzz.log, inputs in $work/artifacts/:" >&2
    ls -l "$work/artifacts" >&2
    return 1
  fi
}

begin "install packages"
bash scripts/install-deps.sh
end

begin "build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKINORA_WERROR=ON
cmake --build build -j "$jobs"
end

begin "test"
run_ctest build
end

begin "build (sanitizers)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKINORA_SANITIZE=ON -DKINORA_WERROR=ON
cmake --build build-asan -j "$jobs"
end

begin "test (sanitizers)"
run_ctest build-asan
end

begin "build (fuzz)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKINORA_FUZZ=ON
cmake --build build-fuzz -j "$jobs"
end

begin "fuzz"
fuzz_list=build-fuzz/fuzz-targets.txt
if [[ ! -s $fuzz_list ]]; then
  echo "test.sh: no fuzz target was configured ($fuzz_list is empty)" >&2
  exit 1
fi
fuzz_count="$(grep -c . "$fuzz_list")"
# Every target gets an equal share of the budget, at least 5 seconds.
fuzz_seconds=$((fuzz_budget / fuzz_count))
if ((fuzz_seconds < 5)); then fuzz_seconds=5; fi
echo "fuzz budget ${fuzz_budget}s: ${fuzz_seconds}s for each of $fuzz_count targets"
while read -r name exe; do
  run_fuzzer "$name" "$exe"
done <"$fuzz_list"
end
