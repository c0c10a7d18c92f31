#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Follows README.md on a fresh copy of the tree, running the command lines of its "Build and
# start", "Install" and "Uninstall" sections as they stand there, in order: the run command
# on a private Xvfb (a copy lands and outlives the window), then each install command (the
# installed program finds its helper), then the removal of the prefix's install (no file
# of it is left). Then an install with another libexec folder.
#   readme_check.sh SOURCE_DIR XWIN
source_dir=$1
xwin=$2
source "$(dirname "$0")/x11_lib.sh"
# Every build below, the README's own included, with the job count it is given, or one per
# core: CMake's build command reads this.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# The tracked files of a git checkout, as a fresh clone has them; any other copy of the
# tree as it is, without its build folders.
tree="$work/tree"
mkdir "$tree"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source_dir" ls-files -z |
    tar -C "$source_dir" --null --ignore-failed-read -T - -cf - | tar -C "$tree" -xf -
else
  tar -C "$source_dir" --exclude='./build*' --exclude='./.*' -cf - . | tar -C "$tree" -xf -
fi

# section<TAB>command for each line of each fenced sh block.
awk '/^## / { section = substr($0, 4) }
     /^```/ { if (inside) inside = 0; else if ($0 == "```sh") inside = 1; next }
     inside && NF { print section "\t" $0 }' "$tree/README.md" >"$work/commands"
grep -q "^Build and start	" "$work/commands" || fail "README has no build command"
grep -q "^Install	" "$work/commands" || fail "README has no install command"

export HOME="$work/home"
mkdir -p "$HOME"
start_xvfb

# copy_outlives PROGRAM HOLDER: Kopieren lands, stays after the window closes, and is held
# by HOLDER.
copy_outlives() {
  tintar=$1
  put_clipboard leer
  start_tintar
  menu alt+b k
  until_true 5 clipboard_is 000000 || fail "$1: copy: '$(xclip -o -selection clipboard)'"
  close_tintar
  clipboard_is 000000 || fail "$1: gone after closing: '$(xclip -o -selection clipboard)'"
  local holder
  holder=$("$xwin" owner-pid) || fail "$1: no holder owns the clipboard"
  adopt "$holder"
  [ "$(readlink "/proc/$holder/exe")" = "$2" ] ||
    fail "$1: held by $(readlink "/proc/$holder/exe"), not $2"
}

window_or_gone() {
  xdotool search --onlyvisible --name '^Farbwert: ' >"$work/wid" 2>/dev/null ||
    ! kill -0 "$app" 2>/dev/null
}

while IFS=$'\t' read -r -u 9 section command; do
  echo "- $section: $command"
  case "$section" in
    "Build and start")
      # The command builds, then opens the window; the build may take minutes.
      put_clipboard leer
      spawn bash -c "cd '$tree' && $command" >"$work/run.log" 2>&1 </dev/null
      app=$spawned
      until_true 600 window_or_gone || fail "no window from '$command' after 10 minutes"
      if [ ! -s "$work/wid" ]; then
        status=0
        wait "$app" || status=$?
        ended="with status $status"
        [ "$status" -le 128 ] || ended="by signal $(kill -l "$status")"
        fail "'$command' ended $ended after $SECONDS s without a window: $(tail -n 30 "$work/run.log")"
      fi
      wid=$(head -n1 "$work/wid")
      menu alt+b k
      until_true 5 clipboard_is 000000 || fail "copy: '$(xclip -o -selection clipboard)'"
      close_tintar
      clipboard_is 000000 || fail "gone after closing: '$(xclip -o -selection clipboard)'"
      holder=$("$xwin" owner-pid) || fail "no holder owns the clipboard"
      adopt "$holder"
      [ "$(readlink "/proc/$holder/exe")" = "$tree/build/tintar-clipboard" ] ||
        fail "held by $(readlink "/proc/$holder/exe")"
      ;;
    Install)
      # Installing the package into this system is the package test's part (as root);
      # here the file that apt-get is told to install must exist.
      if [[ "$command" =~ ^(sudo\ )?apt-get\ install\ (.*)$ ]]; then
        package=${BASH_REMATCH[2]}
        (cd "$tree" && compgen -G "$package" >/dev/null) || fail "no $package to install"
        continue
      fi
      (cd "$tree" && bash -c "$command") >"$work/install.log" 2>&1 </dev/null ||
        fail "'$command' failed: $(tail -n 30 "$work/install.log")"
      if [[ "$command" =~ --prefix\ ([^ ]+) ]]; then
        prefix=${BASH_REMATCH[1]/#\~/$HOME}
        copy_outlives "$prefix/bin/tintar" "$prefix/libexec/tintar/tintar-clipboard"
      fi
      ;;
    Uninstall)
      # Removing the package from this system is the package test's part too.
      [[ "$command" =~ ^(sudo\ )?apt-get\ remove\  ]] && continue
      [ -n "${prefix:-}" ] || fail "nothing installed into a prefix to remove"
      cp "$tree/build/install_manifest.txt" "$work/installed"
      (cd "$tree" && bash -c "$command") >"$work/uninstall.log" 2>&1 </dev/null ||
        fail "'$command' failed: $(tail -n 30 "$work/uninstall.log")"
      while read -r file; do
        [ ! -e "$file" ] || fail "'$command' left $file"
      done <"$work/installed"
      left=$(find "$prefix" -type f -o -type l)
      [ -z "$left" ] || fail "'$command' left $left"
      ;;
  esac
done 9<"$work/commands"

echo "- another libexec folder"
(cd "$tree" && cmake --preset release -DCMAKE_INSTALL_LIBEXECDIR=lib &&
  cmake --build --preset release && cmake --install build --prefix "$work/lib-prefix") \
  >"$work/lib.log" 2>&1 || fail "build with libexec in lib: $(tail -n 30 "$work/lib.log")"
copy_outlives "$work/lib-prefix/bin/tintar" "$work/lib-prefix/lib/tintar/tintar-clipboard"
echo "readme: passed"
