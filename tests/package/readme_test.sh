#!/usr/bin/env bash
# The README's first two commands, as written, on a clean machine: a minimal Debian of this
# machine's release made with debootstrap, with git and sudo (and tmux, for a terminal window),
# where a user who is not root clones the repository and runs scripts/demo until its first screen,
# then scripts/test, then scripts/demo again. A step the README leaves out, a package scripts/setup
# does not install or a test that needs this machine, fails here. Needs root and Debian's archive;
# CI runs it.
# Usage: tests/package/readme_test.sh [REPOSITORY]   (default: the one this script is in)
set -euo pipefail
repository=$(realpath "${1:-$(dirname "$0")/../..}")
work=$(mktemp -d)
root=$work/root
source "$(dirname "$0")/clean_debian.sh"
cleanup() {
    unmount_system
    rm -rf "$work"
}
trap cleanup EXIT

clean_debian git,sudo
# The terminal of tmux and the processes of the tests need them.
mount_system

# tmux stands in for the user's terminal window, where the demo opens.
chroot "$root" sh -euc '
apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends tmux >/dev/null
useradd --create-home --shell /bin/bash newcomer
echo "newcomer ALL=(ALL) NOPASSWD: ALL" > /etc/sudoers.d/newcomer'
git clone --quiet "$repository" "$root/home/newcomer/kardello"
chroot "$root" chown -R newcomer:newcomer /home/newcomer/kardello
as_newcomer() {
    chroot "$root" env -i HOME=/home/newcomer USER=newcomer LANG=C.UTF-8 TERM=xterm-256color \
        PATH=/usr/local/bin:/usr/bin:/bin setpriv --reuid=newcomer --regid=newcomer --init-groups \
        bash -euc "cd ~/kardello && $1"
}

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
# In the README's order: the demo first, on a machine that has nothing yet; then the tests; then
# the demo again, warm.
demo_to_cover cold
start=$SECONDS
as_newcomer 'scripts/test' >"$work/test.log" 2>&1 || { tail -40 "$work/test.log"; exit 1; }
echo "README: scripts/test passed on a clean $PRETTY_NAME in $((SECONDS - start)) s"

demo_to_cover warm
