#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for N seconds (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"
status=0
for target in build/fuzz/fuzz/*_fuzz; do
    [ -x "$target" ] || continue
    name="$(basename "$target" _fuzz)"
    corpus_seed="fuzz/corpus/$name"
    work="$(mktemp -d)"
    [ -d "$corpus_seed" ] && cp -r "$corpus_seed/." "$work/"
    echo "fuzz: $name for ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -print_final_stats=1 "$work" 2>"$work.log"; then
        echo "fuzz: $name FOUND A FAULT"; tail -n 60 "$work.log"; status=1
    else
        grep -E "stat::number_of_executed_units|cov:" "$work.log" | tail -n 2
    fi
    rm -rf "$work" "$work.log"
done
exit $status
