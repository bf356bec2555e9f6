#!/bin/sh
# The recalc tool: a request with a key twice gets an error answer like any
# other bad line, and answers that cannot be written (a full disk) are
# reported on standard error with a non-zero exit status.
# Usage: recalc_tool_test.sh RECALC
set -eu
recalc=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# One request a line and the answer it must get, separated by " => ".
while IFS= read -r case; do
    request=${case%% => *}
    expected=${case#* => }
    answer=$(printf '%s\n' "$request" | "$recalc") || fail "exit status for $request"
    [ "$answer" = "$expected" ] || fail "$request: got $answer"
done <<'CASES'
{"salary":"x","salary":"1000"} => {"error":"duplicate key: salary"}
{"salary":"1000","period":"M","salary":"1000"} => {"error":"duplicate key: salary"}
{"sal\u0061ry":"1","salary":"2"} => {"error":"duplicate key: salary"}
{"name":{"list":[{"k":1,"k":2}]}} => {"error":"duplicate key: k"}
{"salary":"1","SALARY":"2"} => {"error":"unknown key: SALARY"}
{"salary":"1","salary":"2" => {"error":"request: not valid JSON"}
CASES

# The tool goes on after a refused line.
printf '%s\n' '{"age":1,"age":1}' '{"name":"n","salary":"1000"}' | "$recalc" > "$work/two"
[ "$(wc -l < "$work/two")" -eq 2 ] && grep -q '^{"name":"n","2024":' "$work/two" || fail "no answer after a refused line"

# A full disk: one answer (written at the end) and many (written on the way).
for count in 1 20000; do
    if seq "$count" | sed 's/.*/{"salary":"&"}/' | "$recalc" > /dev/full 2> "$work/err"; then
        fail "exit status 0 writing $count answers to /dev/full"
    fi
    grep -q 'recalc: cannot write the answers' "$work/err" || fail "no message writing $count answers to /dev/full"
done

[ "$failures" -eq 0 ] || exit 1
echo "recalc refuses repeated keys and reports failed writes"
