#!/usr/bin/env bash
# The bash completion script against the built program: commands, options, and the domain
# and project names of the folder that --home on the line names.
#   completion_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/common.sh"

program=$build/app/quorvex-summit
mkdir -p "$tmp/bin" "$tmp/home"
ln -s "$program" "$tmp/bin/quorvex-summit"
export PATH="$tmp/bin:$PATH"
unset QUORVEX_HOME DISPLAY WAYLAND_DISPLAY
export LC_ALL=C
home=$tmp/home
quorvex-summit --home "$home" new-domain --url http://art.example/ --category Arts --first A \
  --last K --email a@x.org --alt-email b@x.org >/dev/null
quorvex-summit --home "$home" new-project art.example --url "http://art.example/a%20b.htm" >/dev/null
quorvex-summit --home "$home" new-domain --url http://books.example/ --category Arts --first A \
  --last K --email a@x.org --alt-email b@x.org >/dev/null

. "$(dirname "$0")/../../dist/quorvex-summit.bash-completion"

# complete WORD... : the candidates for the last word of the line, one a line, sorted.
complete_line() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _quorvex_summit
  printf '%s\n' "${COMPREPLY[@]}" | sort
}
expect() {
  local want=$1
  shift
  local got
  got=$(complete_line "$@")
  want=$(printf -- "$want")
  [ "$got" = "$want" ] || fail "completing '$*': got '$got', want '$want'"
}

expect 'import\nimport-csv\nindexnow' quorvex-summit i
expect 'backup' quorvex-summit --home "$home" ba
expect '--headless\n--help\n--home' quorvex-summit --h
expect 'art.example\nbooks.example' quorvex-summit --home "$home" show ''
expect 'art.example' quorvex-summit --home "$home" export a
expect '/a%%20b.htm\nIndex' quorvex-summit --home "$home" show art.example ''
expect '' quorvex-summit --home "$home" show art.example Index ''
expect '/a%%20b.htm' quorvex-summit --home "$home" submit --yes art.example Index /
expect '--out' quorvex-summit --home "$home" export art.example --o
expect 'list\nrun\nstop' quorvex-summit schedule ''
expect 'Engines\nFFA\nNetworks' quorvex-summit engines --type ''
expect 'art.example\nbooks.example\nclean\ninject' quorvex-summit --home "$home" meta ''
expect 'check\nkey' quorvex-summit indexnow ''
# Files for the archives and the CSV file, names with blanks kept whole.
touch "$tmp/my backup.tar.gz"
expect "$tmp/my backup.tar.gz" quorvex-summit restore "$tmp/my"
expect "$tmp/my backup.tar.gz" quorvex-summit --home "$home" import-csv art.example "$tmp/my"
# Without --home the default folder is read (here the build's own, which has no domains).
expect '' quorvex-summit nosuchcommand ''
echo "completion: ok"
