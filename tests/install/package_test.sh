#!/usr/bin/env bash
# The Debian package, in three steps that share one package file:
#   package_test.sh build BUILD_DIR OUT_DIR      cpack -G DEB of the build into OUT_DIR
#   package_test.sh contents OUT_DIR             dpkg-deb --info and --contents; lintian
#   package_test.sh install OUT_DIR              dpkg -i, the program from /usr/bin, dpkg -r
# The install step needs root and a machine without the package; elsewhere it is skipped
# (exit 77). It leaves the machine as it found it.
set -euo pipefail
step=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/common.sh"

package_file() {
  local debs=("$1"/quorvex-summit_5.5_*.deb)
  [ -f "${debs[0]}" ] || fail "no package in $1"
  echo "${debs[0]}"
}

case "$step" in
build)
  build=$(realpath "$2")
  rm -rf "$3"
  mkdir -p "$3"
  out=$(realpath "$3")
  (cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack"; }
  rm -rf "$out/_CPack_Packages"
  echo "built $(package_file "$out")"
  ;;

contents)
  deb=$(package_file "$2")
  dpkg-deb --info "$deb" >"$tmp/info"
  cat "$tmp/info"
  grep -qx ' Package: quorvex-summit' "$tmp/info" || fail "package name"
  grep -qx ' Version: 5.5' "$tmp/info" || fail "version"
  grep -qx ' Section: web' "$tmp/info" || fail "section"
  grep -qx " Architecture: $(dpkg --print-architecture)" "$tmp/info" || fail "architecture"
  # Depends comes from the libraries the executables link.
  for lib in libqt6core6 libqt6widgets6 libqt6network6 libmspack0 libarchive13 libc6; do
    grep -E "^ Depends: .*\b$lib\b" "$tmp/info" >/dev/null || fail "Depends lacks $lib"
  done
  # Qt's translations (Qt's own dialogs in the window's language) are recommended.
  grep -E "^ Recommends: .*\bqt6-translations-l10n\b" "$tmp/info" >/dev/null ||
    fail "Recommends lacks qt6-translations-l10n"
  # No maintainer scripts: the package's files are all it brings.
  dpkg-deb --control "$deb" "$tmp/control"
  scripts=$(cd "$tmp/control" && ls | grep -v -x -e control -e md5sums || true)
  [ -z "$scripts" ] || fail "unexpected control files: $scripts"

  dpkg-deb --contents "$deb" | awk '{print $NF}' | sed 's,^\./,/,' >"$tmp/contents"
  for f in $(installed_files); do
    grep -qx "/usr/$f" "$tmp/contents" || fail "the package lacks /usr/$f"
  done
  outside=$(grep -v -e '^/$' -e '^/usr/' "$tmp/contents" || true)
  [ -z "$outside" ] || fail "files outside /usr: $outside"
  ! grep -q -e '^/usr/local/' -e '^/usr/bin/quorvex-restart$' "$tmp/contents" || fail "misplaced files"

  # lintian: no errors; its warnings are shown.
  lintian --fail-on error --tag-display-limit 0 "$deb" >"$tmp/lintian" 2>&1 ||
    { cat "$tmp/lintian"; fail "lintian reports errors"; }
  echo "lintian:"
  cat "$tmp/lintian"
  ;;

install)
  deb=$(package_file "$2")
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing a package needs root"
    exit 77
  fi
  # Two checkouts testing at once on one machine take turns.
  exec 9>/tmp/quorvex-summit-package-test.lock
  flock -w 300 9 || { echo "SKIP: another package test holds the machine"; exit 77; }
  if dpkg-query -W -f='${db:Status-Status}' quorvex-summit 2>/dev/null | grep -qv '^not-installed$'; then
    echo "SKIP: a quorvex-summit package is on this machine already; it is left alone"
    exit 77
  fi
  dpkg-deb --contents "$deb" | awk '{print $1, $NF}' | sed 's, \./, /,' >"$tmp/contents"
  files=$(awk '$1 !~ /^d/ {print $2}' "$tmp/contents")
  for f in $files; do
    [ ! -e "$f" ] || { echo "SKIP: $f is on this machine already"; exit 77; }
  done
  # From here on the machine gets back what it had, whatever happens.
  trap 'dpkg --purge quorvex-summit >/dev/null 2>&1 || true; rm -rf "$tmp"' EXIT
  DEBIAN_FRONTEND=noninteractive dpkg -i "$deb" >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log"; fail "dpkg -i"; }
  for f in $files; do
    [ -e "$f" ] || fail "dpkg -i did not install $f"
  done
  export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data
  mkdir -p "$HOME"
  [ "$(command -v quorvex-summit)" = /usr/bin/quorvex-summit ] || fail "quorvex-summit is not on the PATH"
  [ "$(quorvex-summit --version)" = "quorvex-summit v5.5" ] || fail "/usr/bin/quorvex-summit --version"
  [ -z "$(quorvex-summit domains)" ] || fail "domains"
  [ -f "$XDG_DATA_HOME/quorvex-summit/dfd.ini" ] || fail "the installed program did not fill the user's folder"
  # The backup module, from the package's module folder.
  quorvex-summit backup "$tmp/folder.tar.gz" >"$tmp/backup.txt" 2>&1 || { cat "$tmp/backup.txt"; fail "backup"; }
  DEBIAN_FRONTEND=noninteractive dpkg -r quorvex-summit >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log"; fail "dpkg -r"; }
  for f in $files; do
    [ ! -e "$f" ] || fail "dpkg -r left $f"
  done
  for d in /usr/share/quorvex-summit /usr/libexec/quorvex-summit /usr/lib/quorvex-summit \
    /usr/share/doc/quorvex-summit; do
    [ ! -e "$d" ] || fail "dpkg -r left $d"
  done
  dpkg --purge quorvex-summit >/dev/null 2>&1
  echo "dpkg -i installed every file, /usr/bin/quorvex-summit ran, dpkg -r removed every file"
  ;;

*)
  fail "unknown step $step"
  ;;
esac
