# What the install and package checks share. Sourced, with $tmp set to a fresh folder.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The files every installation holds, relative to the prefix.
app_id=com.quorvex.Summit
icon_sizes="16 22 24 32 48 64 128 256"
# The command's modules, loaded on first use: the desktop's notices (QtDBus) and backup and
# restore (libarchive).
command_modules="quorvex-summit-notices quorvex-summit-backup"
installed_files() {
  echo bin/quorvex-summit
  echo libexec/quorvex-summit/quorvex-restart
  echo libexec/quorvex-summit/quorvex-summit-desktop
  for m in $command_modules; do echo "lib/quorvex-summit/modules/$m.so"; done
  echo share/quorvex-summit/dfd.ini
  echo share/quorvex-summit/english.txt
  echo share/quorvex-summit/icon.ico
  echo share/quorvex-summit/data/data.czc
  echo share/applications/$app_id.desktop
  echo share/metainfo/$app_id.metainfo.xml
  echo share/man/man1/quorvex-summit.1.gz
  echo share/bash-completion/completions/quorvex-summit
  echo share/icons/hicolor/scalable/apps/$app_id.svg
  for s in $icon_sizes; do echo "share/icons/hicolor/${s}x${s}/apps/$app_id.png"; done
  echo share/doc/quorvex-summit/copyright
}

# Runs a command as a user without privileges when this is root, so that the read-only
# staging folder really cannot be written; as anyone else, as that user.
as_user() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env -- \
      env HOME="$HOME" XDG_DATA_HOME="$XDG_DATA_HOME" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" \
      PATH="$PATH" LC_ALL=C.UTF-8 ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
      ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} "$@"
  else
    "$@"
  fi
}

# Every file and folder under $1 with its size, mode and modification time.
manifest() {
  find "$1" -printf '%P %y %s %m %T@\n' | sort
}
