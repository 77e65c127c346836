# A minimal Debian of this machine's release and archive, made with debootstrap in $root (under
# $work, which the caller makes and removes): what the package and README tests run on, so that
# nothing this machine happens to have is found there. Sourced; needs root.
#   clean_debian [PACKAGE,...]   also installs those packages into it
#   mount_system                 /proc, /dev and /dev/pts inside it, as on any machine; the
#                                caller's cleanup runs unmount_system
clean_debian() {
    if ! command -v debootstrap >/dev/null; then
        # The package lists may be old when scripts/setup had nothing to install.
        { DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap ||
            { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap; }; } >/dev/null
    fi
    . /etc/os-release
    local mirror
    mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p;T;q' /etc/apt/sources.list.d/debian.sources 2>/dev/null)
    [[ -n $mirror ]] || mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list 2>/dev/null)
    debootstrap --variant=minbase ${1:+--include="$1"} "$VERSION_CODENAME" "$root" ${mirror:+"$mirror"} \
        >"$work/debootstrap.log" 2>&1 || { tail -20 "$work/debootstrap.log"; exit 1; }
    cp /etc/resolv.conf "$root/etc/resolv.conf"
}
mount_system() {
    mount -t proc proc "$root/proc"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
}
unmount_system() {
    local mount
    for mount in dev/pts dev proc; do umount "$root/$mount" 2>/dev/null || true; done
}
