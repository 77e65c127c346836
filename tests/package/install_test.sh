#!/usr/bin/env bash
# Builds the Debian package from a build directory and installs it on a clean machine: a minimal
# Debian of the same release made with debootstrap, which has none of the build's libraries.
# There it runs every command, writes a new book and exports it. Needs root and Debian's archive.
# Usage: tests/package/install_test.sh BUILD_DIR      (CI runs it after the tests)
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
work=$(mktemp -d)
root=$work/root
source "$(dirname "$0")/clean_debian.sh"
cleanup() {
    unmount_system
    rm -rf "$work"
}
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/kardello_*.deb)
echo "built $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"

clean_debian
mount -t proc proc "$root/proc" || true # dpkg prefers it; the commands do not need it
cp "$deb" "$root/tmp/kardello.deb"
in_root() { chroot "$root" env -i PATH=/usr/bin:/bin LANG=C.UTF-8 sh -euc "$1"; }
in_root 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /tmp/kardello.deb >/dev/null'

in_root '
for command in kardello kardello-init kardello-export kardello-import kardello-sync kardello-dates kardello-find; do
    "$command" --version
    [ -s "/usr/share/man/man1/$command.1.gz" ] || { echo "no man page for $command"; exit 1; }
    completion=/usr/share/bash-completion/completions/$command
    [ -s "$completion" ] || { echo "no bash completion for $command"; exit 1; }
    bash -c ". \"\$1\" && complete -p \"\$2\"" bash "$completion" "$command" >/dev/null ||
        { echo "the bash completion of $command does not load"; exit 1; }
done
[ -s /usr/share/doc/kardello/manual.md ] || { echo "no manual"; exit 1; }
kardello --help | grep -Fx "See kardello(1) and the manual: /usr/share/doc/kardello/manual.md" >/dev/null ||
    { echo "kardello --help does not name the installed manual"; exit 1; }
cd "$(mktemp -d)"
if kardello 2>err; then echo "kardello opened no book"; exit 1; fi
grep -q "there is no book" err
kardello-init | grep -Fx "A new book is ready here. Start it with: kardello" >/dev/null
kardello-export --with-owner | grep "^N:MY OWN ENTRY;use F2;;;" >/dev/null
kardello-export --format=csv -o names.csv
printf "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nTEL;TYPE=HOME:613-555-0100\r\nEND:VCARD\r\n" > ann.vcf
kardello-import ann.vcf
kardello-export | grep "^TEL;TYPE=home:(613) 555-0100" >/dev/null
kardello-find --phone 555-0100 | grep -Fx "Ann Lee" >/dev/null
if kardello-find nobody >/dev/null; then echo "kardello-find found a name for nobody"; exit 1; fi
mkdir cards
kardello-sync cards | grep "agree: 1 card written to the folder" >/dev/null
grep -q "^N:Lee;Ann;;;" cards/*.vcf
# Another script: written in Latin letters by ICU, which the import opens only then.
printf "BEGIN:VCARD\r\nVERSION:3.0\r\nN:\320\230\320\262\320\260\320\275\320\276\320\262\320\260;\320\220\320\275\320\275\320\260;;;\r\nEND:VCARD\r\n" > anna.vcf
kardello-import anna.vcf
kardello-export | grep "^N:Ivanova;Anna;;;" >/dev/null
'
echo "package: installed and ran on a clean $PRETTY_NAME"
