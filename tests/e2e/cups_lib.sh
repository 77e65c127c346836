# shellcheck shell=bash
# A private CUPS scheduler with one cups-pdf queue, for tests that print on paper as a user does.
# The scheduler has its own configuration, spool, state, cache and log directories under a
# temporary directory and listens only on a Unix socket of its own, reached through CUPS_SERVER;
# it never talks to a system scheduler. Source it from a *_test.sh script, after e2e_init if the
# test uses lib.sh too:
#
#   source "$(dirname "$0")/cups_lib.sh"
#   cups_start_queue               # ends the script with 77 (skipped) where it cannot run
#   e2e_start "$book" KARDELLO_PRINTER="$(cups_kardello_printer)"
#   ... print two jobs ...
#   cups_wait_for_pdfs 2           # then the PDFs are "${CUPS_PDFS[@]}", oldest first
#   cups_expect_pages "${CUPS_PDFS[0]}" 2
#   cups_expect_page_size "${CUPS_PDFS[0]}" "252 x 108"
#
# Everything, the queue's file in /etc/cups included, is removed when the script ends.

CUPS_TIMEOUT=${CUPS_TIMEOUT:-60}
# The manual's recipes. Sheets, A4 or Letter: 80 lines of 80 characters to a Letter sheet (85 to
# an A4 one) with half-inch margins, more than the longest page Kardello sends, 73 lines.
CUPS_SHEETS=(-o document-format=text/plain -o media=Letter -o cpi=12 -o lpi=8
    -o page-left=36 -o page-right=36 -o page-top=36 -o page-bottom=36)
# Labels 3 1/2 inches wide, one page of 9 or 6 lines at 6 lines an inch to each.
CUPS_LARGE_LABELS=(-o document-format=text/plain -o media=Custom.3.5x1.5in -o cpi=12 -o lpi=6
    -o page-left=0 -o page-right=0 -o page-top=0 -o page-bottom=0)
# shellcheck disable=SC2034 # for the tests
CUPS_SMALL_LABELS=("${CUPS_LARGE_LABELS[@]/#media=*/media=Custom.3.5x1in}")
# What cups_kardello_printer prints with.
CUPS_LP_OPTIONS=("${CUPS_SHEETS[@]}")
CUPS_PDFS=()

cups_fail() {
    echo "FAIL: $*" >&2
    if [[ -n ${CUPS_TMP:-} ]]; then
        local log
        for log in "$CUPS_TMP"/log/error_log "$CUPS_TMP"/log/cups-pdf*; do
            [[ -s $log ]] || continue
            echo "--- $log:" >&2
            tail -n 40 "$log" >&2
        done
    fi
    exit 1
}

cups_stop() {
    if [[ -n ${CUPS_PID:-} ]]; then
        kill "$CUPS_PID" 2>/dev/null || true
        wait "$CUPS_PID" 2>/dev/null || true
        CUPS_PID=''
    fi
    [[ -n ${CUPS_QUEUE_CONF:-} ]] && rm -f "$CUPS_QUEUE_CONF"
    [[ -n ${CUPS_TMP:-} ]] && rm -rf "$CUPS_TMP"
    CUPS_QUEUE_CONF='' CUPS_TMP=''
}

# Runs cups_stop on exit before whatever the script already runs then (lib.sh's clean-up), and
# makes the usual signals an exit, so that a test stopped by a time-out cleans up as well.
cups__trap_exit() {
    local -a words=()
    eval "words=($(trap -p EXIT))" # trap -- 'COMMAND' EXIT
    local previous=${words[2]:-}
    # shellcheck disable=SC2064 # the command is built now, on purpose
    trap -- "cups_stop${previous:+; $previous}" EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

# Starts the scheduler and adds the queue CUPS_QUEUE, whose PDFs go to CUPS_OUT. Ends the script
# with 77 (skipped) when the machine cannot run it: the backend needs root and its queue's file in
# /etc/cups. A missing package or a scheduler that does not come up fails the test.
cups_start_queue() {
    if [[ $(id -u) -ne 0 ]]; then
        echo "SKIP: a private cups-pdf queue needs root (its backend runs as root)"
        exit 77
    fi
    local tool
    PATH=$PATH:/usr/sbin:/sbin # cupsd and lpadmin
    for tool in cupsd lpadmin lp lpstat pdfinfo; do
        command -v "$tool" >/dev/null ||
            cups_fail "$tool is not installed (scripts/setup installs cups, printer-driver-cups-pdf, poppler-utils)"
    done
    local backend=/usr/lib/cups/backend/cups-pdf ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
    [[ -x $backend && -r $ppd ]] ||
        cups_fail "the cups-pdf backend is not installed (apt-get install printer-driver-cups-pdf)"
    if [[ ! -w /etc/cups ]]; then
        echo "SKIP: /etc/cups, where the backend reads its queue's file, cannot be written"
        exit 77
    fi

    CUPS_QUEUE="kardello-test-$$-$RANDOM"
    CUPS_QUEUE_CONF="/etc/cups/cups-pdf-$CUPS_QUEUE.conf"
    CUPS_TMP=$(mktemp -d "${TMPDIR:-/tmp}/kardello-cups.XXXXXX")
    cups__trap_exit
    # The filters run as the user lp: they must reach the spool and the queue's files.
    chmod 755 "$CUPS_TMP"
    mkdir -p "$CUPS_TMP"/{etc/ppd,spool/tmp,state,cache,log,pdf,cups-pdf-spool}
    CUPS_OUT=$CUPS_TMP/pdf
    export CUPS_SERVER=$CUPS_TMP/cups.sock

    cat >"$CUPS_TMP/etc/cupsd.conf" <<EOF
Listen $CUPS_SERVER
LogLevel warn
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
ErrorPolicy abort-job
MaxJobs 0
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    cat >"$CUPS_TMP/etc/cups-files.conf" <<EOF
ServerRoot $CUPS_TMP/etc
RequestRoot $CUPS_TMP/spool
TempDir $CUPS_TMP/spool/tmp
StateDir $CUPS_TMP/state
CacheDir $CUPS_TMP/cache
ErrorLog $CUPS_TMP/log/error_log
AccessLog $CUPS_TMP/log/access_log
PageLog $CUPS_TMP/log/page_log
User lp
Group lp
SystemGroup root
EOF
    # Read by the backend for the device URI cups-pdf:/QUEUE. Label 1 puts the job number in
    # each file name, so that jobs of the same title never overwrite each other.
    cat >"$CUPS_QUEUE_CONF" <<EOF
Out $CUPS_OUT
Spool $CUPS_TMP/cups-pdf-spool
Log $CUPS_TMP/log
LogType 3
Label 1
Grp root
EOF

    cupsd -f -c "$CUPS_TMP/etc/cupsd.conf" -s "$CUPS_TMP/etc/cups-files.conf" \
        </dev/null >"$CUPS_TMP/log/cupsd.out" 2>&1 &
    CUPS_PID=$!
    local deadline=$((SECONDS + CUPS_TIMEOUT))
    # lpstat -r exits with 0 either way; only its text tells.
    until [[ $(lpstat -r 2>/dev/null) == "scheduler is running" ]]; do
        kill -0 "$CUPS_PID" 2>/dev/null ||
            cups_fail "cupsd ended at once: $(cat "$CUPS_TMP/log/cupsd.out")"
        ((SECONDS < deadline)) || cups_fail "cupsd did not answer within ${CUPS_TIMEOUT}s"
        sleep 0.1
    done
    lpadmin -p "$CUPS_QUEUE" -E -v "cups-pdf:/$CUPS_QUEUE" -P "$ppd" 2>"$CUPS_TMP/log/lpadmin.out" ||
        cups_fail "lpadmin could not add the queue: $(cat "$CUPS_TMP/log/lpadmin.out")"
}

# The value of KARDELLO_PRINTER that prints on the queue with the lp options given, or else those
# of CUPS_LP_OPTIONS. It names the scheduler's socket itself, so it can never reach a system
# scheduler.
cups_kardello_printer() {
    (($#)) || set -- "${CUPS_LP_OPTIONS[@]}"
    printf '|CUPS_SERVER=%q lp -d %q' "$CUPS_SERVER" "$CUPS_QUEUE"
    printf ' %s' "$@"
    printf '\n'
}

# Waits until the queue has made COUNT PDFs and has no job left; sets CUPS_PDFS, oldest first.
cups_wait_for_pdfs() {
    local count=$1 deadline=$((SECONDS + CUPS_TIMEOUT)) names
    while :; do
        # shellcheck disable=SC2012 # the backend's own names: job_NUMBER-TITLE....pdf
        mapfile -t names < <(cd "$CUPS_OUT" && ls | sort -t_ -k2,2n)
        CUPS_PDFS=("${names[@]/#/$CUPS_OUT/}")
        if ((${#CUPS_PDFS[@]} >= count)) && [[ -z $(lpstat -o "$CUPS_QUEUE" 2>/dev/null) ]]; then
            ((${#CUPS_PDFS[@]} == count)) ||
                cups_fail "expected $count PDFs, the queue made ${#CUPS_PDFS[@]}"
            return 0
        fi
        ((SECONDS < deadline)) ||
            cups_fail "waited ${CUPS_TIMEOUT}s for $count PDFs, found ${#CUPS_PDFS[@]}: $(lpstat -l -o "$CUPS_QUEUE" 2>&1)"
        sleep 0.2
    done
}

# The number of pages of a PDF.
cups_pages() {
    pdfinfo "$1" | sed -n 's/^Pages: *//p'
}

cups_expect_pages() {
    local pdf=$1 expected=$2 pages
    pages=$(cups_pages "$pdf")
    [[ $pages == "$expected" ]] || cups_fail "$pdf has ${pages:-no} pages, expected $expected"
}

# Every page of the PDF is SIZE points, such as "252 x 108", or as pdfinfo names a paper size,
# such as "595 x 842 pts (A4)".
cups_expect_page_size() {
    local pdf=$1 size=$2 other
    [[ $size == *pts* ]] || size+=" pts"
    other=$(pdfinfo -f 1 -l "$(cups_pages "$pdf")" "$pdf" |
        sed -n 's/^Page *[0-9]* size: *//p' | grep -vxF "$size" | sed -n 1p) || true
    [[ -z $other ]] || cups_fail "$pdf has a page of $other, expected $size"
}
