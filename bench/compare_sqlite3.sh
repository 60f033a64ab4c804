#!/usr/bin/env bash
# Runs the statements of statements.txt in the sqlite3 shell on the demo
# file and prints the time of each (best of 5 runs), for comparison with
# wbq_bench. Usage: bench/compare_sqlite3.sh [FILE]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
file="${1:-${TMPDIR:-/tmp}/wbq-bench-100k.wbq}"
[ -f "$file" ] || { echo "Datei fehlt: $file (erst wbq_bench laufen lassen)" >&2; exit 1; }
while IFS=$'\t' read -r name sql; do
    case "$name" in ''|'#'*|'*'*) continue ;; esac
    best=""
    for _ in 1 2 3 4 5; do
        start=$(date +%s%N)
        sqlite3 "$file" "$sql" > /dev/null
        end=$(date +%s%N)
        ms=$(( (end - start) / 1000 ))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    printf '%-20s %8.2f ms (incl. shell start)\n' "$name" "$(echo "$best / 1000" | bc -l)"
done < "$here/statements.txt"
start=$(date +%s%N); sqlite3 "$file" "SELECT 1" > /dev/null; end=$(date +%s%N)
printf '%-20s %8.2f ms\n' "shell_start" "$(echo "($end - $start) / 1000000" | bc -l)"
