# What the tests with a private CalDAV or CardDAV server share. Sourcing it exits 77 (skipped)
# where a tool cannot run, makes the test's own folder $dav_top (removed at the end, the server
# stopped), and keeps everything on this machine: no proxy. fail shows the end of the log of
# $server in $work/server.log.
for dav_tool in radicale vdirsyncer curl python3; do
    if ! "$dav_tool" --version >/dev/null 2>&1; then
        echo "skipped: $dav_tool cannot run here"
        exit 77
    fi
done

dav_top=$(mktemp -d)
server=radicale server_pid='' work=''
dav_cleanup() {
    dav_stop_server
    rm -rf "$dav_top"
}
trap dav_cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
fail() {
    echo "FAIL ($server): $*" >&2
    [[ -s $work/server.log ]] && { echo "--- $server:" >&2; tail -20 "$work/server.log" >&2; }
    exit 1
}

unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
export no_proxy=127.0.0.1 NO_PROXY=127.0.0.1

# A free port of 127.0.0.1, into $port.
dav_free_port() {
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
}

dav_wait_for_server() {
    local i
    for ((i = 0; i < 300; i++)); do
        curl -s -o /dev/null "http://127.0.0.1:$port/" && return
        kill -0 "$server_pid" 2>/dev/null || fail "the server ended"
        sleep 0.1
    done
    fail "the server does not answer"
}

# Starts Radicale on $port, storing in $work/storage and logging to $work/server.log, with an
# empty collection of KIND (addressbook or calendar) at /ann/NAME/, into $url.
dav_start_radicale() {
    local kind=$1 name=$2 namespace=carddav
    [[ $kind == calendar ]] && namespace=caldav
    cat >"$work/radicale.conf" <<CONF
[server]
hosts = 127.0.0.1:$port
[auth]
type = none
[storage]
filesystem_folder = $work/storage
[logging]
level = warning
CONF
    radicale --config "$work/radicale.conf" >"$work/server.log" 2>&1 &
    server_pid=$! url=http://127.0.0.1:$port/ann/$name/
    dav_wait_for_server
    curl -sS --fail -u ann:x -X MKCOL -H 'Content-Type: application/xml' "$url" --data \
        "<?xml version=\"1.0\"?><D:mkcol xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:$namespace\"><D:set><D:prop><D:resourcetype><D:collection/><C:$kind/></D:resourcetype></D:prop></D:set></D:mkcol>" ||
        fail "no $kind made on the server"
}

dav_stop_server() {
    if [[ -n ${server_pid:-} ]]; then
        kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
        server_pid=''
    fi
}
