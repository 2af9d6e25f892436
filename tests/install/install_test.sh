#!/usr/bin/env bash
# The installed program: `cmake --install` into a staging folder, the layout it makes, the
# desktop entry, the AppStream file and the manual page checked by their own tools, then the
# installed program run as a user with its home in a temporary folder, the staging folder
# read-only: it must write only in the user's data folder and autostart folder.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
. "$(dirname "$0")/common.sh"

stage=$tmp/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$tmp/install.log"
prefix=$stage/usr

# ---- the layout
for f in $(installed_files); do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for s in $icon_sizes; do
  file "$prefix/share/icons/hicolor/${s}x${s}/apps/$app_id.png" | grep -q "PNG image data, $s x $s," ||
    fail "the ${s}x${s} icon is not a PNG of that size"
done
[ ! -e "$prefix/bin/quorvex-restart" ] || fail "the restart program is in bin"
[ -z "$(find "$stage" -name '*.md')" ] || fail "notes of the source tree were installed"
[ "$(find "$stage" -mindepth 1 -maxdepth 1)" = "$prefix" ] || fail "files outside the prefix"
[ -z "$(find "$prefix/share" -type f -perm /0133)" ] || fail "installation data with odd modes"
for x in bin/quorvex-summit libexec/quorvex-summit/quorvex-restart \
  libexec/quorvex-summit/quorvex-summit-desktop; do
  [ "$(stat -c %a "$prefix/$x")" = 755 ] || fail "$x is not mode 755"
done
for m in $command_modules; do
  [ "$(stat -c %a "$prefix/lib/quorvex-summit/modules/$m.so")" = 644 ] || fail "$m.so is not mode 644"
done
# The command runs headless with QtCore and QtNetwork only; the windows' libraries belong to
# the desktop executable it starts, QtDBus and libarchive to the modules it loads when needed.
# (ldd's lists are read whole: grep -q would end the pipe early, which pipefail reports.)
command_libraries=$(ldd "$prefix/bin/quorvex-summit")
desktop_libraries=$(ldd "$prefix/libexec/quorvex-summit/quorvex-summit-desktop")
! grep -q -e Qt6Gui -e Qt6Widgets -e Qt6Charts -e Qt6WebEngine <<<"$command_libraries" ||
  fail "bin/quorvex-summit links a GUI library"
! grep -q -e Qt6DBus -e libarchive <<<"$command_libraries" ||
  fail "bin/quorvex-summit links QtDBus or libarchive, which its modules load when needed"
notices_libraries=$(ldd "$prefix/lib/quorvex-summit/modules/quorvex-summit-notices.so")
backup_libraries=$(ldd "$prefix/lib/quorvex-summit/modules/quorvex-summit-backup.so")
grep -q Qt6DBus <<<"$notices_libraries" || fail "the notices module does not link QtDBus"
grep -q libarchive <<<"$backup_libraries" || fail "the backup module does not link libarchive"
! grep -q "not found" <<<"$notices_libraries$backup_libraries" || fail "a module's library is missing"
grep -q Qt6Widgets <<<"$desktop_libraries" || fail "the desktop executable does not link Qt Widgets"
cmp -s <(cd "$(dirname "$0")/../../data" && find . -type f ! -name '*.md' | sort) \
  <(cd "$prefix/share/quorvex-summit" && find . -type f | sort) ||
  fail "share/quorvex-summit differs from the installation data"

# ---- the desktop entry, the AppStream file and the manual page, by their own tools
desktop-file-validate "$prefix/share/applications/$app_id.desktop" >"$tmp/dfv.log" 2>&1 ||
  { cat "$tmp/dfv.log"; fail "desktop-file-validate"; }
grep -q "^Icon=$app_id$" "$prefix/share/applications/$app_id.desktop" || fail "the entry's icon"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >"$tmp/as.log" 2>&1 ||
  { cat "$tmp/as.log"; fail "appstreamcli validate"; }
grep -q '<release version="5.5"' "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "release 5.5"
gzip -t "$prefix/share/man/man1/quorvex-summit.1.gz" || fail "the manual page is not gzip"
zcat "$prefix/share/man/man1/quorvex-summit.1.gz" >"$tmp/page.1"
LC_ALL=C.UTF-8 groff -ww -man -Tutf8 -z "$tmp/page.1" 2>"$tmp/groff.log"
[ ! -s "$tmp/groff.log" ] || { cat "$tmp/groff.log"; fail "groff warns about the manual page"; }
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/quorvex-summit.1.gz" \
  >"$tmp/page.txt" 2>"$tmp/man.log"
[ ! -s "$tmp/man.log" ] || { cat "$tmp/man.log"; fail "man warns about the manual page"; }
# Every command and option of --help has its place in the page (a "-" of roff is "\-").
"$build/app/quorvex-summit" --help >"$tmp/help.txt"
sed -n '/^Commands:/,/^Options:/p' "$tmp/help.txt" | grep -E '^  [a-z]' | awk '{print $1}' |
  sort -u >"$tmp/commands"
[ "$(wc -l <"$tmp/commands")" -ge 10 ] || fail "the commands of --help were not found"
grep -oE -- '--[a-z][a-z-]*' "$tmp/help.txt" | sort -u >"$tmp/options"
while read -r word; do
  grep -qF -- "$word" "$tmp/page.txt" || fail "the manual page lacks $word"
done < <(cat "$tmp/commands" "$tmp/options")
for sub in "schedule list" "schedule run" "schedule stop" "meta clean" "meta inject"; do
  grep -qF -- "$sub" "$tmp/page.txt" || fail "the manual page lacks $sub"
done

# ---- the installed program, run by a user
chmod -R a-w "$stage"
manifest "$stage" >"$tmp/stage.before"
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data XDG_CONFIG_HOME=$tmp/home/config
unset QUORVEX_HOME DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -p "$HOME"
[ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$HOME"
program=$prefix/bin/quorvex-summit
folder=$XDG_DATA_HOME/quorvex-summit

[ "$(as_user "$program" --version)" = "quorvex-summit v5.5" ] || fail "--version"
[ -z "$(as_user "$program" domains)" ] || fail "a new user has domains"
[ -f "$folder/dfd.ini" ] && [ -f "$folder/data/data.czc" ] || fail "the per-user folder was not filled"
as_user "$program" new-domain --url http://www.example.com/ --category Business --first Ada \
  --last King --email ada@example.com --alt-email info@example.com >/dev/null
[ "$(as_user "$program" domains)" = example.com ] || fail "the new domain is not listed"
as_user "$program" --headless >"$tmp/headless.txt" || { cat "$tmp/headless.txt"; fail "--headless"; }
grep -qx "Application folder: $folder" "$tmp/headless.txt" || fail "--headless used another folder"
grep -qx "Start-up complete." "$tmp/headless.txt" || { cat "$tmp/headless.txt"; fail "start-up"; }
[ -f "$folder/data/domains/projects/example.com/Index.zro" ] || fail "the project is not in the folder"

# backup and restore load their module from the installed module folder.
archive=$HOME/folder.tar.gz
as_user "$program" backup "$archive" >"$tmp/backup.txt" 2>&1 || { cat "$tmp/backup.txt"; fail "backup"; }
tar -tzf "$archive" >"$tmp/members"
[ "$(head -n 1 "$tmp/members")" = .quorvex-summit-backup ] || fail "the backup is not this program's archive"
as_user "$program" restore "$archive" >"$tmp/restore.txt" 2>&1 || { cat "$tmp/restore.txt"; fail "restore"; }
grep -qx "The folder before: $folder.before-restore" "$tmp/restore.txt" || { cat "$tmp/restore.txt"; fail "restore"; }
[ "$(as_user "$program" domains)" = example.com ] || fail "the restored folder lacks the domain"
as_user rm -rf "$archive" "$folder.before-restore"

# Start Scheduler on a folder named by --home: the autostart entry starts the installed
# program on that folder. The name has what the Exec rules must quote.
named="$tmp/home/my \"sites\" \$HOME \`x\` 100%"
as_user cp -R "$folder" "$named"
entry=$XDG_CONFIG_HOME/autostart/QuorvexEnt.desktop
as_user "$program" --home "$named" schedule run >"$tmp/schedule.log" 2>&1 &
scheduler=$!
for _ in $(seq 1 100); do
  [ -s "$entry" ] && break
  sleep 0.2
done
# As root, $! is the subshell that runs as_user; the program is its child, and SIGTERM must
# reach the program, or the scheduler goes on running after the test.
scheduler_program=$(pgrep -P "$scheduler" || echo "$scheduler")
kill -TERM "$scheduler_program" 2>/dev/null || true
wait "$scheduler" || true
! kill -0 "$scheduler_program" 2>/dev/null || fail "the scheduler outlived SIGTERM"
[ -s "$entry" ] || { cat "$tmp/schedule.log"; fail "Start Scheduler wrote no autostart entry"; }
desktop-file-validate "$entry" >"$tmp/dfv.log" 2>&1 || { cat "$tmp/dfv.log" "$entry"; fail "the autostart entry"; }
# What the session does with the Exec line: undo the string escapes and the doubled %, then
# split the double-quoted arguments as the desktop entry rules (the shell's rules for them).
exec_line=$(sed -n 's/^Exec=//p' "$entry")
unescaped=$(printf '%s' "$exec_line" | sed -e 's/\\\\/\x01/g' -e 's/%%/%/g' -e 's/\x01/\\/g')
eval "set -- $unescaped"
[ $# -eq 3 ] || fail "the entry's command has $# arguments: $exec_line"
[ "$1" = "$(realpath "$program")" ] || fail "the entry starts $1, not $program"
[ "$2" = --home ] && [ "$3" = "$named" ] || fail "the entry opens another folder: $exec_line"

# Nothing was written but the user's folders.
manifest "$stage" >"$tmp/stage.after"
diff "$tmp/stage.before" "$tmp/stage.after" || fail "the installed program wrote under its prefix"
others=$(cd "$HOME" && find . -mindepth 1 | grep -v -e '^\./data$' -e '^\./data/quorvex-summit\(/\|$\)' \
  -e '^\./my ' -e '^\./config$' -e '^\./config/autostart$' -e '^\./config/autostart/QuorvexEnt\.desktop$' || true)
[ -z "$others" ] || fail "the program wrote outside its folders: $others"
echo "installed program: layout, desktop entry, AppStream file, manual page, per-user run and autostart entry pass"
