#!/usr/bin/env bash
# Checks what the build installs, in one of two ways:
#   CheckInstall.sh tree BUILD VERSION HACKDIR  cmake --install with DESTDIR,
#       then the tree: programs, the hack link, the daemons' files, manual
#       pages, documentation;
#   CheckInstall.sh deb BUILD VERSION HACKDIR   cpack's Debian package: its
#       contents and control fields, and lintian's errors where lintian is
#       installed.
# Optional checkers (xmllint, desktop-file-validate, lintian) are used where
# present and reported as skipped otherwise. Prints "N passed, N failed".
set -uo pipefail

mode="$1" build="$2" version="$3" hackdir="$4"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0

pass() { passed=$((passed + 1)); }
fail() {
  failed=$((failed + 1))
  echo "FAIL: $*" >&2
}
# check DESCRIPTION COMMAND...: the command must succeed.
check() {
  local what="$1"
  shift
  if "$@"; then pass; else fail "$what"; fi
}
finish() {
  echo "$passed passed, $failed failed"
  [[ $failed -eq 0 ]]
  exit
}

programs=(kinora kinora-pkg kinora-render)

# The switches the settings dialog of XScreenSaver can add must all be
# switches the program takes.
check_xml_switches() {
  local xml="$1" help="$2" switch
  for switch in $(grep -oE 'arg(-set)?="[^"]*"' "$xml" | cut -d'"' -f2 | grep -oE -- '(^| )-{1,2}[a-z][a-z-]*' | sort -u); do
    check "$switch from kinora.xml is in kinora --help" grep -qE -- "(^|[ ,])$switch( |,|$)" "$help"
  done
}

check_manual_page() {
  local page="$1" program="$2" text="$scratch/$program.man.txt" option
  check "$page exists" test -s "$page"
  # Rendered as man would show it, with groff's warnings turned into failures.
  check "$program's manual page renders" bash -c "MANWIDTH=80 man -l '$page' >'$text' 2>'$scratch/man.err'"
  check "$program's manual page renders without warnings" bash -c \
    "zcat '$page' | groff -man -Tutf8 -ww -z 2>&1 | { ! grep .; }"
  check "$program's manual page names the program and version" grep -q "$program.*$version" "$text"
  for option in --help --version; do
    check "$program's manual page shows $option" grep -q -- "$option" "$text"
  done
}

if [[ $mode == tree ]]; then
  root="$scratch/root"
  if ! DESTDIR="$root" cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log" >&2
    fail "cmake --install"
    finish
  fi
  pass
  usr="$root/usr"
  for program in "${programs[@]}"; do
    check "bin/$program is an executable" test -x "$usr/bin/$program" -a ! -L "$usr/bin/$program"
    check "$program --version says '$program $version'" test "$("$usr/bin/$program" --version)" = "$program $version"
  done

  link="$usr/$hackdir/kinora"
  [[ $hackdir == /* ]] && link="$root$hackdir/kinora"
  check "the hack link exists" test -L "$link"
  target="$(readlink "$link")"
  check "the hack link is relative ($target)" test "${target:0:1}" != /
  check "the hack link resolves to bin/kinora" test "$(readlink -f "$link")" = "$(readlink -f "$usr/bin/kinora")"
  check "the program runs through the hack link" test "$("$link" --version)" = "kinora $version"

  "$usr/bin/kinora" --help >"$scratch/kinora.help"
  xml="$usr/share/xscreensaver/config/kinora.xml"
  check "kinora.xml is installed" test -s "$xml"
  if command -v xmllint >/dev/null; then
    check "kinora.xml is well-formed" xmllint --noout "$xml"
  else
    echo "skipped: xmllint is not installed"
  fi
  check "kinora.xml starts the hack with -root" grep -q '<command arg="-root"/>' "$xml"
  check "kinora.xml offers a folder" grep -q 'arg="--folder %"' "$xml"
  check_xml_switches "$xml" "$scratch/kinora.help"

  desktop="$usr/share/applications/screensavers/kinora.desktop"
  check "kinora.desktop is installed" test -s "$desktop"
  check "kinora.desktop is of category Screensaver" grep -qx 'Categories=Screensaver;' "$desktop"
  if command -v desktop-file-validate >/dev/null; then
    check "kinora.desktop is valid" desktop-file-validate "$desktop"
  else
    echo "skipped: desktop-file-validate is not installed"
  fi

  for program in "${programs[@]}"; do
    check_manual_page "$usr/share/man/man1/$program.1.gz" "$program"
  done
  for option in /s /c -root -window-id --folder --interval --placement; do
    check "kinora's manual page shows $option" grep -q -- "$option" "$scratch/kinora.man.txt"
  done

  doc="$usr/share/doc/kinora"
  for file in README.md copyright changelog.gz docs/screensaver.md docs/architecture.md; do
    check "$file is in the documentation" test -s "$doc/$file"
  done
  check "the manual-page sources stay out of the documentation" test ! -e "$doc/docs/man"
  check "nothing of the demo is installed" bash -c "! find '$root' -path '*demo*' | grep -q ."
  check "everything lies under the prefix" test "$(ls -A "$root")" = usr
  finish
fi

if [[ $mode == deb ]]; then
  if ! (cd "$scratch" && cpack -G DEB -B "$scratch" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1); then
    cat "$scratch/cpack.log" >&2
    fail "cpack -G DEB"
    finish
  fi
  pass
  deb=("$scratch"/kinora_"$version"_*.deb)
  check "the package is named kinora_${version}_ARCH.deb" test -f "${deb[0]}"
  deb="${deb[0]}"
  dpkg-deb -c "$deb" | awk '{ print $6 $7 $8 }' >"$scratch/contents"
  for path in ./usr/bin/kinora ./usr/bin/kinora-pkg ./usr/bin/kinora-render \
    ./usr/share/xscreensaver/config/kinora.xml ./usr/share/applications/screensavers/kinora.desktop \
    ./usr/share/man/man1/kinora.1.gz ./usr/share/man/man1/kinora-pkg.1.gz ./usr/share/man/man1/kinora-render.1.gz \
    ./usr/share/doc/kinora/copyright ./usr/share/doc/kinora/changelog.gz ./usr/share/doc/kinora/README.md \
    ./usr/share/doc/kinora/docs/screensaver.md; do
    check "the package holds $path" grep -qxF -- "$path" "$scratch/contents"
  done
  check "the package's files are owned by root" bash -c \
    "dpkg-deb -c '$deb' | awk '{ print \$2 }' | sort -u | grep -qx 'root/root'"
  dpkg-deb -x "$deb" "$scratch/x"
  link="$scratch/x/usr/$hackdir/kinora"
  [[ $hackdir == /* ]] && link="$scratch/x$hackdir/kinora"
  check "the package's hack link is relative" bash -c "[[ -L '$link' && \$(readlink '$link') != /* ]]"
  check "the package's hack link resolves to usr/bin/kinora" \
    test "$(readlink -f "$link")" = "$(readlink -f "$scratch/x/usr/bin/kinora")"
  check "the programs are stripped" bash -c \
    "! file '$scratch/x/usr/bin/kinora' '$scratch/x/usr/bin/kinora-pkg' | grep -q 'not stripped'"

  dpkg-deb -f "$deb" Package Version Maintainer Depends >"$scratch/control"
  check "Package: kinora" grep -qx 'Package: kinora' "$scratch/control"
  check "Version: $version" grep -qx "Version: $version" "$scratch/control"
  check "Maintainer: Kinora developers" grep -qE '^Maintainer: Kinora developers( <.+@.+>)?$' "$scratch/control"
  for library in libqt6core6 libqt6gui6 libqt6widgets6 libmpv2; do
    check "Depends names $library" grep -qE "^Depends: (.*[ ,])?$library( |,|$)" "$scratch/control"
  done

  if command -v lintian >/dev/null; then
    # Errors fail the check; warnings are listed and documented in
    # docs/screensaver.md.
    lintian --allow-root --no-tag-display-limit "$deb" >"$scratch/lintian" 2>&1
    grep '^W:' "$scratch/lintian" || true
    check "lintian finds no errors" bash -c "! grep '^E:' '$scratch/lintian' >&2"
  else
    echo "skipped: lintian is not installed"
  fi
  finish
fi

echo "CheckInstall.sh: unknown mode '$mode' (tree or deb)" >&2
exit 2
