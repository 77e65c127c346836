#!/usr/bin/env bash
# The README's first two commands, as written, on a clean machine: a minimal Debian of this
# machine's release made with debootstrap, with git and sudo and nothing else, where a user who is
# not root clones the repository, runs scripts/test, and then scripts/demo until its first screen
# (in tmux). A step the README leaves out, a package scripts/setup does not install or a test that
# needs this machine, fails here. Needs root and Debian's archive; CI runs it.
# Usage: tests/package/readme_test.sh [REPOSITORY]   (default: the one this script is in)
set -euo pipefail
repository=$(realpath "${1:-$(dirname "$0")/../..}")
work=$(mktemp -d)
root=$work/root
cleanup() {
    for mount in dev/pts dev proc; do umount "$root/$mount" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

if ! command -v debootstrap >/dev/null; then
    { DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap ||
        { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap; }; } >/dev/null
fi

. /etc/os-release
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p;T;q' /etc/apt/sources.list.d/debian.sources 2>/dev/null)
[[ -n $mirror ]] || mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list 2>/dev/null)
debootstrap --variant=minbase --include=git,sudo "$VERSION_CODENAME" "$root" ${mirror:+"$mirror"} \
    >"$work/debootstrap.log" 2>&1 || { tail -20 "$work/debootstrap.log"; exit 1; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The terminal of tmux and the processes of the tests need these, as on any machine.
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"

chroot "$root" sh -euc '
useradd --create-home --shell /bin/bash newcomer
echo "newcomer ALL=(ALL) NOPASSWD: ALL" > /etc/sudoers.d/newcomer'
git clone --quiet "$repository" "$root/home/newcomer/kardello"
chroot "$root" chown -R newcomer:newcomer /home/newcomer/kardello
as_newcomer() {
    chroot "$root" env -i HOME=/home/newcomer USER=newcomer LANG=C.UTF-8 TERM=xterm-256color \
        PATH=/usr/local/bin:/usr/bin:/bin setpriv --reuid=newcomer --regid=newcomer --init-groups \
        bash -euc "cd ~/kardello && $1"
}

start=$SECONDS
as_newcomer 'scripts/test' >"$work/test.log" 2>&1 || { tail -40 "$work/test.log"; exit 1; }
echo "README: scripts/test passed on a clean $PRETTY_NAME in $((SECONDS - start)) s"

# scripts/demo to the cover, cold (nothing built for it yet) and warm.
demo_to_cover() {
    local begin=$SECONDS
    as_newcomer 'tmux new-session -d -s demo -x 80 -y 25 "tmux set status off; scripts/demo"'
    for _ in $(seq 600); do
        as_newcomer 'tmux capture-pane -p -t demo' >"$work/pane" 2>/dev/null || true
        if grep -F 'Push a key to open book..or <F10> to EXIT' "$work/pane" >/dev/null; then
            as_newcomer 'tmux kill-server' || true
            echo "README: scripts/demo showed the cover after $((SECONDS - begin)) s ($1)"
            return 0
        fi
        sleep 0.5
    done
    cat "$work/pane"
    echo "scripts/demo showed no cover"
    return 1
}
demo_to_cover cold
demo_to_cover warm
