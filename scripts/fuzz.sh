#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for N seconds (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)" --target fuzzers
status=0
for target in build/fuzz/fuzz/*_fuzz; do
    [ -x "$target" ] || continue
    name="$(basename "$target" _fuzz)"
    corpus_seed="fuzz/corpus/$name"
    work="$(mktemp -d)"
    [ -d "$corpus_seed" ] && cp -r "$corpus_seed/." "$work/"
    echo "fuzz: $name for ${seconds}s"
    options=(-max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=4096)
    [ -f "fuzz/${name}_fuzz.dict" ] && options+=(-dict="fuzz/${name}_fuzz.dict")
    if ! "$target" "${options[@]}" "$work" 2>"$work.log"; then
        echo "fuzz: $name FOUND A FAULT"; tail -n 60 "$work.log"; status=1
    else
        grep -E "stat::number_of_executed_units" "$work.log" | tail -n 1
        grep -E "cov:" "$work.log" | tail -n 1
    fi
    rm -rf "$work" "$work.log"
done
exit $status
