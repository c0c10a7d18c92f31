#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the release configuration and runs every test on the other supported Debian
# release (Debian 13 from Debian 12, Debian 12 from Debian 13), in a tree of that release
# made with mmdebstrap from scripts/deps' own package list, so that each run of the suite
# sees both Qt versions. As root; skipped otherwise.
#   other_release.sh SOURCE_DIR
# The tree is kept as a tarball under /var/cache/tintar (TINTAR_TREE_CACHE), named by what
# it was made from, and made afresh when that changes or when it is a week old, so it
# follows the release's updates. Each run unpacks it into a folder of its own. The tree
# runs in private mount, process and network namespaces: its mounts vanish with it, every
# process it starts ends when it ends, and the suite inside has no network.
set -euo pipefail
source_dir=$(realpath "$1")
mirror=${TINTAR_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${TINTAR_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}
cache=${TINTAR_TREE_CACHE:-/var/cache/tintar}
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "making and entering a tree needs root"
case "$(. /etc/os-release && echo "${ID:-}-${VERSION_CODENAME:-}")" in
  debian-bookworm) release=trixie ;;
  debian-trixie) release=bookworm ;;
  *) skip "not Debian 12 or 13" ;;
esac
command -v mmdebstrap >/dev/null || fail "mmdebstrap is not installed (scripts/deps test installs it)"

started=$SECONDS
lap() { echo "other_release: $1 after $((SECONDS - started)) s"; }

packages=$("$source_dir/scripts/deps" --list --release "$release" test)
sources=("deb $mirror $release main" "deb $mirror $release-updates main"
         "deb $security $release-security main")
key=$(printf '%s\n' "$release" "${sources[@]}" "$packages" | sha256sum | cut -c1-16)
tree_tar="$cache/$release-$key.tar"

mkdir -p "$cache"
(
  # One maker at a time; the others wait and then take its tree.
  flock 9
  if [ -z "$(find "$tree_tar" -mtime -7 2>/dev/null)" ]; then
    echo "other_release: making a $release tree: $(tr '\n' ' ' <<<"$packages")"
    rm -f "$cache/$release"-*.tar "$cache/$release".tmp.*
    partial=$(mktemp "$cache/$release.tmp.XXXXXX")
    # A mirror in the middle of an update fails a download now and then: a second try.
    for try in 1 2; do
      (
        # mmdebstrap gives apt a hook "cat >&N" for a pipe of its own, and /bin/sh (dash)
        # redirects no descriptor above 9: with what ctest leaves open (its log, a
        # /dev/null) and the lock, the pipe is 11 and the first download fails. It gets
        # the standard three only.
        for fd in /proc/$BASHPID/fd/*; do
          fd=${fd##*/}
          [ "$fd" -le 2 ] || eval "exec $fd>&-"
        done
        TMPDIR=$cache exec mmdebstrap --quiet --mode=root --variant=minbase --format=tar \
          --aptopt='Acquire::Retries "3"' --include="$(paste -sd, <<<"$packages")" \
          "$release" "$partial" "${sources[@]}"
      ) && break
      [ "$try" -lt 2 ] || { rm -f "$partial"; exit 1; }
      echo "other_release: making the tree failed; once more"
    done
    mv "$partial" "$tree_tar"
  fi
) 9>"$cache/$release.lock" || fail "could not make the $release tree"
lap "tree ready"

# What a run killed outright left behind; its mounts ended with its namespace.
find /var/tmp -maxdepth 1 -name 'tintar-other.*' -mmin +1440 \
  -exec rm -rf --one-file-system {} + 2>/dev/null || true
work=$(mktemp -d /var/tmp/tintar-other.XXXXXX)
trap 'rm -rf --one-file-system "$work"' EXIT
# Whatever of the tree's mounts this namespace sees, innermost first.
unmount_tree() {
  findmnt -rn -o TARGET | grep -F "$work/" | sort -r | while read -r target; do
    umount --lazy "$target" 2>/dev/null || true
  done
}
root="$work/root"
mkdir "$root"
tar -C "$root" -xf "$tree_tar"

# The tracked files of a git checkout, as a fresh clone has them; any other copy of the
# tree as it is, without its build folders.
src="$root/root/src"
mkdir -p "$src"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source_dir" ls-files -z |
    tar -C "$source_dir" --null --ignore-failed-read -T - -cf - | tar -C "$src" -xf -
else
  tar -C "$source_dir" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$src" -xf -
fi
lap "tree unpacked"

# Inside: scripts/deps must find every package there already (it has no network to fetch
# a missing one), then the release build and its tests, less this one.
jobs=$(nproc)
inside="set -e
  cd /root/src
  scripts/deps test
  cmake --preset release -DTINTAR_OTHER_RELEASE_TEST=OFF >/dev/null
  cmake --build --preset release -j $jobs >/root/build.log 2>&1 ||
    { tail -n 50 /root/build.log; exit 1; }
  echo 'other_release: built'
  ctest --preset release -j $jobs
  # Not the last command, so bash stays the namespace's first process and reaps what
  # the tests leave to it, as init does outside: a zombie would pass for a live process.
  exit 0"
# The namespaces' first process mounts what the tree needs and enters it.
setup='
  set -eu
  root=$1; shift
  ip link set lo up
  mount -t proc proc "$root/proc"
  mount -t sysfs -o ro sys "$root/sys"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
  mount -t tmpfs -o mode=755 tmpfs "$root/run"
  exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
'
namespaces=(--mount --pid --fork --kill-child --net)
propagation=private
if ! unshare --mount --propagation private true 2>/dev/null; then
  # Where the root is no mount point of its own (a plain chroot), its propagation cannot be
  # changed, and a chrooted process may make no user namespace either: the tree's mounts
  # then reach whatever peers the host's mount has, so the end of the run ends them there.
  echo "other_release: the root is no mount point of its own; its mounts are ended at the end"
  propagation=unchanged
  trap 'unmount_tree; rm -rf --one-file-system "$work"' EXIT
fi
set +e
unshare "${namespaces[@]}" --propagation "$propagation" -- \
  sh -c "$setup" sh "$root" bash -c "$inside"
rc=$?
set -e
lap "suite ended"
[ "$rc" -eq 0 ] || fail "the suite fails on $release (exit $rc)"
echo "other_release: every test passes on $release"
