#!/bin/sh
# Runs the recalc tool on the fixed requests in recalc_inputs.jsonl and
# checks that every byte of its answers is the one recorded in
# recalc_expected.jsonl: a faster engine must give the same figures.
# Usage: recalc_output_unchanged.sh RECALC INPUTS EXPECTED
set -eu
recalc=$1
inputs=$2
expected=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$recalc" < "$inputs" > "$work/answers.jsonl"
if ! cmp -s "$work/answers.jsonl" "$expected"; then
    echo "recalc answers differ from $expected; first differences:"
    diff "$expected" "$work/answers.jsonl" | head -20
    exit 1
fi
echo "$(wc -l < "$expected") answers unchanged"
