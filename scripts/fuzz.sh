#!/usr/bin/env bash
# Fuzzes the game's readers of outside input with libFuzzer, under AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer, one target after another:
#
#   scripts/fuzz.sh [TARGET|all] [SECONDS] [RUNS]
#
# TARGET: font, pack, png, input_script, command_line, delimited_field, population or
# genome_code (default: all).
# Each target runs until SECONDS have passed (default 60) or RUNS inputs have been tried
# (default: no limit), whichever comes first. Installs clang-14 and libFuzzer when missing and
# builds into build-fuzz/ (ZEMA_FUZZ_BUILD_DIR overrides). The committed seeds in
# tests/fuzz/corpus/TARGET are only read; what the fuzzer learns goes to build-fuzz/corpus/,
# failing inputs to fuzz/findings/TARGET/ and the output to build-fuzz/logs/TARGET.log.
# Exit code 1 when a target failed. Replay a finding: build-fuzz/tests/fuzz/fuzz_TARGET FILE
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(font pack png input_script command_line delimited_field population genome_code)
target="${1:-all}"
seconds="${2:-60}"
runs="${3:--1}"
if [ "$target" = all ]; then
  targets=("${all_targets[@]}")
elif [[ " ${all_targets[*]} " == *" $target "* ]]; then
  targets=("$target")
else
  echo "fuzz.sh: unknown target '$target' (one of: ${all_targets[*]}, all)" >&2
  exit 2
fi
if ! [[ "$seconds" =~ ^[0-9]+$ && "$runs" =~ ^-?[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh [TARGET|all] [SECONDS] [RUNS]" >&2
  exit 2
fi

# The game's own build needs come from setup.sh's list; fuzzing adds clang and its runtimes.
packages=(clang-14 libclang-rt-14-dev build-essential cmake pkg-config libsdl2-dev libzip-dev
          libstb-dev libgtest-dev libgmock-dev libfreetype-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

build_dir="$(realpath -m "${ZEMA_FUZZ_BUILD_DIR:-build-fuzz}")"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZEMA_FUZZ=ON -DZEMA_SANITIZE=ON -DZEMA_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build_dir" -j2 --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
mkdir -p "$build_dir/logs"
failed=()
for t in "${targets[@]}"; do
  # Absolute paths: the font target works in a scratch folder of its own.
  work="$build_dir/corpus/$t"
  findings="$PWD/fuzz/findings/$t"
  log="$build_dir/logs/$t.log"
  mkdir -p "$work" "$findings"
  echo "== $t: ${seconds}s$([ "$runs" -ge 0 ] && echo ", at most $runs runs")"
  # Standard output and error of the game code are closed: the font reader logs on every bad
  # header. libFuzzer and the sanitizers keep their own copy of the error stream.
  memory="$build_dir/logs/$t.memory"
  rm -f "$memory"
  if ZEMA_FUZZ_MEMORY_REPORT="$memory" "$build_dir/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -runs="$runs" -timeout=10 \
      -rss_limit_mb=2048 -close_fd_mask=3 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$work" "$PWD/tests/fuzz/corpus/$t" >"$log" 2>&1; then
    grep -E "^#[0-9]+.*(DONE|cov)" "$log" | tail -1 || true
    grep -E "^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)" "$log" || true
    cat "$memory" 2>/dev/null || true
  else
    echo "   FAILED: see $log and $findings/"
    tail -30 "$log"
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: failures in: ${failed[*]}" >&2
  exit 1
fi
