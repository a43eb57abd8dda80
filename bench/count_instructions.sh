#!/usr/bin/env bash
# Instructions per physics step (and per whole break) through the engine layer and on raw Bullet,
# counted by callgrind, which gives the same count run after run where times wander. Only the
# scenario's own steps are counted (bench_physics --count runs them inside one function), never
# the table's set-up.
#   bench/count_instructions.sh [build/release/bench/bench_physics]
set -euo pipefail
bench=${1:-build/release/bench/bench_physics}
command -v valgrind >/dev/null || { echo "count_instructions: valgrind is not installed" >&2; exit 1; }
[ -x "$bench" ] || { echo "count_instructions: $bench is not built" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

count() { # side scenario -> "instructions steps"
    local steps
    steps=$(valgrind --tool=callgrind --callgrind-out-file="$tmp/cg" --collect-atstart=no \
        --toggle-collect='*counted*' "$bench" --count "$1" "$2" 2>"$tmp/err")
    echo "$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$tmp/err") $steps"
}

printf '%-14s %16s %16s %8s\n' scenario engine raw ratio
for what in StepRacked StepBreaking Break; do
    read -r ei es < <(count Engine "$what")
    read -r ri rs < <(count Raw "$what")
    if [ "$what" = Break ]; then
        # Per whole break (the two sides may take different numbers of steps to rest).
        printf '%-14s %16s %16s %8s   (%s and %s steps)\n' "$what" "$ei" "$ri" \
            "$(awk -v a="$ei" -v b="$ri" 'BEGIN{printf "%.2f", a/b}')" "$es" "$rs"
    else
        printf '%-14s %16s %16s %8s   (per step, over %s steps)\n' "$what" "$((ei / es))" "$((ri / rs))" \
            "$(awk -v a="$ei" -v b="$ri" -v n="$es" -v m="$rs" 'BEGIN{printf "%.2f", (a/n)/(b/m)}')" "$es"
    fi
done
