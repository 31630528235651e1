#!/bin/sh
# Builds the save-file reader fuzz target with clang (libFuzzer + ASan + UBSan) and runs it.
#   tools/fuzz/run-nrbf-fuzz.sh SECONDS [extra libFuzzer flags]
# Findings land in build-fuzz/findings/; the growing corpus in build-fuzz/corpus/.
set -eu
seconds=${1:?usage: run-nrbf-fuzz.sh SECONDS}
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus" "$out/findings"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" -I"$root/game" \
  "$root/tools/fuzz/NrbfFuzz.cpp" \
  "$root/engine/serialization/NrbfGraph.cpp" "$root/engine/serialization/NrbfReader.cpp" "$root/engine/serialization/NrbfWriter.cpp" \
  "$root/game/GameFramework/SaveData.cpp" "$root/game/GameFramework/SaveFileFormat.cpp" \
  "$root/engine/core/Log.cpp" \
  -o "$out/nrbf-fuzz"
cp -n "$root/tools/fuzz/seeds/"* "$out/corpus/" 2>/dev/null || true
cd "$out/findings"
# -rss_limit_mb: the reader must stay far below this on any input.
exec "$out/nrbf-fuzz" -max_total_time="$seconds" -rss_limit_mb=512 -max_len=65536 -print_final_stats=1 "$@" "$out/corpus"
