#!/usr/bin/env bash
# Builds every fuzz target (clang, libFuzzer, address sanitizer) in
# build-fuzz/ and runs each for the given time, all at once. Prints the executions and findings
# per target; exits non-zero when any target found something (its inputs are in
# build-fuzz/findings/<target>/).
#   tools/fuzz/run-all.sh SECONDS
set -euo pipefail
seconds=${1:?usage: run-all.sh SECONDS}
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHAT_FUZZ=ON \
  -DHAT_BUILD_TESTS=OFF -DHAT_BUILD_BENCH=OFF >/dev/null
targets=(save template scene clip controller override particles haptics script wav replay)
cmake --build "$out" -j "$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null

# Seeds: the shipped data of each format, and the engine's sample files where nothing ships.
seed() {  # target, then files to copy
  local corpus="$out/corpus/$1"
  shift
  mkdir -p "$corpus"
  for f in "$@"; do [ -f "$f" ] && cp -n "$f" "$corpus/" || true; done
}
seed save "$root"/tools/fuzz/seeds/*.dat
seed template "$root"/content/templates/*.json "$root"/content/templates/*/*.json
seed scene "$root"/content/scenes/*.json
seed clip "$root"/content/animation/*.clip.json
seed controller "$root"/content/animation/*.controller.json
seed override "$root"/content/animation/*.override.json
seed particles $(find "$root/tests" -name 'sparks.json')
seed haptics $(find "$root/tests" -name 'buzz.json')
seed script "$root"/content/autopilot/*.json "$root"/tests/engine/input/*.json
seed replay "$root"/tools/fuzz/seeds/*.rpl
mkdir -p "$out/corpus/wav"
# A second of 16-bit mono silence at 8 kHz: the smallest well-formed WAV file.
python3 -c "
import struct,sys
data=b'\0\0'*800
sys.stdout.buffer.write(b'RIFF'+struct.pack('<I',36+len(data))+b'WAVEfmt '+struct.pack('<IHHIIHH',16,1,1,8000,16000,2,16)+b'data'+struct.pack('<I',len(data))+data)" \
  > "$out/corpus/wav/silence.wav"

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/findings/$t" "$out/logs"
  (cd "$out/findings/$t" &&
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
    "$out/tools/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -max_len=65536 \
      -print_final_stats=1 "$out/corpus/$t" >"$out/logs/$t.log" 2>&1) &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || true; done

failed=0
printf '%-12s %12s %10s\n' target execs findings
for t in "${targets[@]}"; do
  execs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$out/logs/$t.log" | grep -Eo '[0-9]+$' || echo 0)
  findings=$(find "$out/findings/$t" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-12s %12s %10s\n' "$t" "${execs:-0}" "$findings"
  [ "$findings" -eq 0 ] || failed=1
done
exit "$failed"
