#!/usr/bin/env bash
# How the levels play: headless autoplay over a level range on several seeds, then, per level
# and per hat on offer, the player's win rate and the median match length.
# Usage: tools/balance.sh [SEEDS [FIRST..LAST]]   (default: 5 seeds, levels 0..40)
# Seeds are 1..SEEDS. Matches that ran into autoplay's time limit count as neither won nor lost
# and are listed apart; each run's own table and log stay in the kept folder it names.
set -euo pipefail
cd "$(dirname "$0")/.."

seeds="${1:-5}"
levels="${2:-0..40}"
if ! [[ "$seeds" =~ ^[1-9][0-9]*$ ]]; then
  echo "balance.sh: SEEDS must be a whole number from 1, found \"$seeds\"" >&2
  exit 2
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target hatarena >/dev/null

out="$(mktemp -d "${TMPDIR:-/tmp}/hatarena-balance-XXXXXX")"
for seed in $(seq 1 "$seeds"); do
  # A run with a timeout or an error line exits non-zero but still writes its whole report.
  code=0
  ./build/app/hatarena --headless --autoplay --levels "$levels" --seed "$seed" --content content \
    --report "$out/seed-$seed.json" >"$out/seed-$seed.txt" 2>"$out/seed-$seed.log" || code=$?
  echo "seed $seed: $(tail -n 1 "$out/seed-$seed.txt") (exit code $code)"
done
echo "reports: $out"
echo

python3 - "$out"/seed-*.json <<'PY'
import json
import statistics
import sys
from collections import defaultdict

matches = []
for path in sys.argv[1:]:
    with open(path) as f:
        matches += json.load(f)["matches"]

def summary(group):
    decided = [m for m in group if m["result"] in ("win", "loss")]
    wins = sum(m["result"] == "win" for m in decided)
    rate = f"{100.0 * wins / len(decided):5.0f} %" if decided else "    - "
    median = f"{statistics.median(m['gameSeconds'] for m in decided):6.1f}" if decided else "     -"
    timeouts = sum(m["result"] == "timeout" for m in group)
    return f"{len(group):7d} {rate:>8} {median:>8} {timeouts:8d}"

by_level = defaultdict(list)
by_hat = defaultdict(list)
for m in matches:
    by_level[m["level"]].append(m)
    for hat in m["hats"]:
        by_hat[hat].append(m)

header = f"{'matches':>7} {'win rate':>8} {'median s':>8} {'timeouts':>8}"
print(f"{'level':>5} {'arena':>7} {'opponents':>9} {header}")
for level in sorted(by_level):
    group = by_level[level]
    arenas = ",".join(str(a) for a in sorted({m["buildIndex"] for m in group}))
    print(f"{level:5d} {arenas:>7} {group[0]['opponents']:9d} {summary(group)}")
print()
print(f"{'hat on offer':<16} {header}")
for hat in sorted(by_hat):
    print(f"{hat:<16} {summary(by_hat[hat])}")
print()
errors = sum(len(m["errors"]) for m in matches)
warnings = sum(len(m["warnings"]) for m in matches)
print(f"all: {summary(matches).strip()}  ({errors} error lines, {warnings} warning lines)")
PY
