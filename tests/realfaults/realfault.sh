#!/usr/bin/env bash
# Real faults on real media: a full tmpfs, a read-only folder and file (privileges dropped to
# nobody, or a read-only bind mount), a missing folder, and a FAT floppy image as the diskette
# folder, full and write-protected. Every command that writes a file runs against the fault; each
# must show the user a clear error and leave every file on the medium as it was.
# Usage: realfault.sh CASE REALFAULT_RUN. Exit 0 passed, 1 failed, 77 skipped (reason printed).
set -u
case=$1
run=$2
SKIP=77
failed=0
mounts=()

skip() { echo "SKIPPED: $*"; exit $SKIP; }
fail() { echo "FAILED: $*"; failed=1; }

[ "$(id -u)" = 0 ] || skip "needs root to mount media and to drop privileges"
base=$(mktemp -d /tmp/realfault.XXXXXX) || skip "no temporary folder"
chmod 755 "$base"
cleanup() {
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    fusermount -u "${mounts[i]}" 2>/dev/null || umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}"
  done
  rm -rf "$base"
}
trap cleanup EXIT

work=$base/work
floppy=$base/floppy
# The program keeps its recent lists and unsaved copies under the state folder, and caches under
# the home: both are the test's own, writable by the user the command runs as.
mkdir -m 1777 "$base/home" "$base/state"
export HOME=$base/home XDG_STATE_HOME=$base/state XDG_CACHE_HOME=$base/home/.cache

# A working directory with a default list and a settings file naming the diskette folder.
make_workdir() {
  mkdir -p "$work/saved" "$floppy"
  printf '1|Иванов|Иван|Иванович|40817810000000000001|1500.00\r\n2|Петрова|Анна|Сергеевна|40817810000000000002|250.50' \
    | iconv -f UTF-8 -t CP866 >"$work/vedom.dat"
  { printf '[FirmData]\r\nName=Firm\r\nNOtd=12\r\nNFil=3\r\nNCon=5\r\n[Settings]\r\nSingCommand=\r\n'
    printf 'flop=%s\r\n' "$floppy"; } >"$work/vedom.ini"
}

# Runs one command; as=nobody drops to uid 65534 first.
as=root
run_cmd() {
  if [ "$as" = nobody ]; then
    (cd / && setpriv --reuid=65534 --regid=65534 --clear-groups "$run" "$work" "$@")
  else
    (cd / && "$run" "$work" "$@")
  fi
}

snapshot() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum); }

# The good run that leaves the previous files.
prepare() {
  local out
  out=$(run_cmd "$@" 2>&1) || { echo "$out"; fail "fails without a fault: $*"; exit 1; }
}

# check WHAT EXPECTED_TEXT FOLDER COMMAND... : the command must fail, show EXPECTED_TEXT, and
# leave every file under FOLDER byte for byte as it was.
check() {
  local what=$1 expected=$2 folder=$3
  shift 3
  local before after out rc
  before=$(snapshot "$folder")
  out=$(run_cmd "$@" 2>/dev/null)
  rc=$?
  after=$(snapshot "$folder")
  echo "$what: exit $rc, user sees: ${out:-<nothing>}"
  [ "$rc" = 3 ] || [ "$expected" = BOX ] || fail "$what: the failure was not reported (exit $rc)"
  if [ "$expected" = BOX ]; then
    grep -q '^BOX: ' <<<"$out" || fail "$what: no error box"
  else
    grep -qF -- "$expected" <<<"$out" || fail "$what: expected \"$expected\""
  fi
  grep -q 'Unknown error' <<<"$out" && fail "$what: the system's error was lost"
  [ "$before" = "$after" ] || { fail "$what: files changed"; diff <(echo "$before") <(echo "$after"); }
}

# Saves every kind once without a fault, so each has a previous file.
prepare_all() {
  prepare save "$work/saved/list.s01"
  prepare flop
  prepare default
  prepare settings
  for k in template prepared pdf printfile; do prepare "$k" "$work"; done
}

fill() { dd if=/dev/zero of="$1" bs=4096 status=none 2>/dev/null; sync; }

case $case in
full_tmpfs)
  mkdir -p "$base/disk"
  mount -t tmpfs -o size=1m tmpfs "$base/disk" || skip "cannot mount a tmpfs"
  mounts+=("$base/disk")
  work=$base/disk/work floppy=$base/disk/floppy
  make_workdir
  prepare_all
  fill "$base/disk/filler"
  check "list file" "Disk full." "$base/disk" save "$work/saved/list.s01"
  check "diskette pair" "Disk full." "$base/disk" flop
  check "default list" "Disk full." "$base/disk" default
  check "settings file" "Unable to write to $work/vedom.ini." "$base/disk" settings
  check "template" "No space left on device" "$base/disk" template "$work"
  check "prepared report" "No space left on device" "$base/disk" prepared "$work"
  check "PDF" "No space left on device" "$base/disk" pdf "$work"
  check "print to file" "No space left on device" "$base/disk" printfile "$work"
  ;;
readonly_folder | readonly_file)
  command -v setpriv >/dev/null || skip "setpriv (util-linux) is not installed"
  make_workdir
  prepare_all
  setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$run" \
    || skip "user nobody cannot run $run (a folder on its path is closed to others)"
  if [ "$case" = readonly_folder ]; then
    chmod -R a+rX,go-w "$base"
  else
    # Folders nobody may write in, files nobody may not.
    chown 65534:65534 "$work" "$work/saved" "$floppy"
    find "$base" -type f -exec chmod 444 {} +
  fi
  as=nobody
  check "list file" "File access denied." "$base" save "$work/saved/list.s01"
  check "diskette pair" "File access denied." "$base" flop
  check "default list" "File access denied." "$base" default
  check "settings file" "Unable to write to $work/vedom.ini." "$base" settings
  check "template" "Не удалось сохранить шаблон" "$base" template "$work"
  check "prepared report" "Не удалось" "$base" prepared "$work"
  check "PDF" "Не удалось" "$base" pdf "$work"
  check "print to file" "Не удалось" "$base" printfile "$work"
  ;;
readonly_folder_full)
  # A folder nobody may create files in, holding a file nobody may write: the file is written in
  # place, and the disk fills up during the write.
  command -v setpriv >/dev/null || skip "setpriv (util-linux) is not installed"
  mkdir -p "$base/disk"
  mount -t tmpfs -o size=1m tmpfs "$base/disk" || skip "cannot mount a tmpfs"
  mounts+=("$base/disk")
  work=$base/disk/work
  mkdir -p "$work"
  prepare list "$work"
  setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$run" \
    || skip "user nobody cannot run $run (a folder on its path is closed to others)"
  # A small previous file, so the new one cannot fit where it stood.
  printf '1|Иванов|Иван|Иванович|40817810000000000001|1500.00' | iconv -t CP866 >"$work/02310121.s01"
  chmod 755 "$base/disk" "$work"
  chmod 666 "$work/02310121.s01"
  fill "$base/disk/filler"
  as=nobody
  check "list file written in place" "Disk full." "$base/disk" list "$work"
  ;;
readonly_mount)
  make_workdir
  prepare_all
  mkdir -p "$base/ro"
  mount --bind "$base" "$base/ro" && mounts+=("$base/ro") \
    && mount -o remount,bind,ro "$base/ro" || skip "cannot make a read-only bind mount"
  work=$base/ro/work floppy=$base/ro/floppy
  check "list file" "File access denied." "$base/ro/work" save "$work/saved/list.s01"
  check "default list" "File access denied." "$base/ro/work" default
  check "settings file" "Unable to write to $work/vedom.ini." "$base/ro/work" settings
  check "template" "Не удалось сохранить шаблон" "$base/ro/work" template "$work"
  check "prepared report" "Не удалось" "$base/ro/work" prepared "$work"
  check "PDF" "Не удалось" "$base/ro/work" pdf "$work"
  check "print to file" "Не удалось" "$base/ro/work" printfile "$work"
  ;;
missing_folder)
  make_workdir
  prepare_all
  gone=$base/gone
  check "list file" "File not found." "$base" save "$gone/list.s01"
  sed -i "s|^flop=.*|flop=$gone\r|" "$work/vedom.ini"
  check "diskette pair" BOX "$base" flop
  check "template" "Не удалось сохранить шаблон" "$base" template "$gone"
  check "prepared report" "Не удалось" "$base" prepared "$gone"
  check "PDF" "Не удалось" "$base" pdf "$gone"
  check "print to file" "Не удалось" "$base" printfile "$gone"
  [ -e "$gone" ] && fail "the missing folder was created"
  ;;
fat_floppy | fat_readonly)
  command -v mkfs.vfat >/dev/null || skip "mkfs.vfat (dosfstools) is not installed"
  command -v fusefat >/dev/null || skip "fusefat is not installed"
  [ -c /dev/fuse ] || skip "no /dev/fuse on this machine"
  make_workdir
  mkfs.vfat -C "$base/floppy.img" 1440 >/dev/null || skip "mkfs.vfat failed"
  fusefat -o rw+ "$base/floppy.img" "$floppy" >/dev/null 2>&1 || skip "fusefat cannot mount the image"
  mounts+=("$floppy")
  prepare flop
  prepare save "$floppy/list.s01"
  if [ "$case" = fat_floppy ]; then
    fill "$floppy/filler"
    # A full FAT volume answers EPERM, which the runtime calls access denied.
    check "diskette pair" "File access denied." "$floppy" flop
    check "list file" "File access denied." "$floppy" save "$floppy/list.s01"
  fi
  before=$(snapshot "$floppy")
  fusermount -u "$floppy" || fail "cannot unmount the floppy"
  unset 'mounts[-1]'
  fusefat -o ro "$base/floppy.img" "$floppy" >/dev/null 2>&1 || skip "fusefat cannot mount the image read-only"
  mounts+=("$floppy")
  # What is on the image after unmounting is what counts.
  [ "$(snapshot "$floppy")" = "$before" ] || fail "the floppy image differs after unmounting"
  check "diskette pair, write-protected" "File access denied." "$floppy" flop
  check "list file, write-protected" "File access denied." "$floppy" save "$floppy/list.s01"
  ;;
*)
  echo "unknown case $case"
  exit 2
  ;;
esac
[ "$failed" = 0 ] && echo "PASSED: $case"
exit $failed
