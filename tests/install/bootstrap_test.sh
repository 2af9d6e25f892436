#!/usr/bin/env bash
# scripts/bootstrap with a package manager of the test's own on PATH: one line per step on
# success with the package manager's output only in build/bootstrap.log, and the log's end
# with the failing step and its exit status on failure; nothing at all when nothing is missing.
#   bootstrap_test.sh
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/common.sh"

mkdir -p "$tmp/repo/scripts" "$tmp/bin"
cp "$(dirname "$0")/../../scripts/bootstrap" "$tmp/repo/scripts/"
# Every package is installed but those named in $MISSING; apt-get talks a lot and fails
# when $FAIL names its sub-command.
cat >"$tmp/bin/dpkg-query" <<'SH'
#!/bin/sh
for p in $MISSING; do case " $* " in *" $p "*) exit 1 ;; esac; done
echo "install ok installed"
SH
cat >"$tmp/bin/apt-get" <<'SH'
#!/bin/sh
i=0
while [ $i -lt 300 ]; do echo "apt-get $1: line $i"; i=$((i + 1)); done
[ "$1" = "$FAIL" ] && { echo "E: Unable to locate package tidy" >&2; exit 100; }
exit 0
SH
cat >"$tmp/bin/id" <<'SH'
#!/bin/sh
echo 0
SH
chmod +x "$tmp/bin/"*
run() { PATH="$tmp/bin:$PATH" "$tmp/repo/scripts/bootstrap" >"$tmp/out" 2>&1; }

MISSING="" FAIL="" run || fail "bootstrap failed with nothing missing"
[ ! -s "$tmp/out" ] || fail "output with nothing missing: $(cat "$tmp/out")"

MISSING="tidy dbus-daemon" FAIL="" run || fail "bootstrap failed: $(cat "$tmp/out")"
[ "$(wc -l <"$tmp/out")" -eq 2 ] || fail "not one line per step: $(cat "$tmp/out")"
grep -qE '^bootstrap: updating the package lists \.\.\. done \([0-9]+ s\)$' "$tmp/out" ||
  fail "the update step's line: $(cat "$tmp/out")"
grep -qE '^bootstrap: installing dbus-daemon tidy \.\.\. done \([0-9]+ s\)$' "$tmp/out" ||
  fail "the install step's line: $(cat "$tmp/out")"
grep -q "apt-get install: line 299" "$tmp/repo/build/bootstrap.log" || fail "apt-get's output not in the log"

status=0
MISSING="tidy" FAIL="install" run || status=$?
[ "$status" -eq 100 ] || fail "exit status $status, not apt-get's 100"
grep -q "installing tidy ... failed (exit status 100" "$tmp/out" || fail "no failure line: $(cat "$tmp/out")"
grep -q "E: Unable to locate package tidy" "$tmp/out" || fail "the log's end is not shown"
[ "$(wc -l <"$tmp/out")" -le 30 ] || fail "more than the log's end shown"
echo "bootstrap: ok"
