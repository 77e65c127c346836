#!/usr/bin/env bash
# A private CUPS queue prints a plain text with the sheet options Kardello documents, on Letter
# and on A4: a form feed, not the spooler, breaks the pages, and the longest page Kardello sends
# (a form feed's line end, then 72 lines of 80 characters) fits one sheet, with no empty sheet
# after it.
set -euo pipefail
source "$(dirname "$0")/cups_lib.sh"
cups_start_queue

text=$(mktemp "$CUPS_TMP/text.XXXXXX")
line=$(printf '%080d' 0)
{
    for _ in $(seq 72); do printf '%s\r\n' "$line"; done
    printf '\f\r\n'
    for _ in $(seq 72); do printf '%s\r\n' "$line"; done
    printf '\f'
} >"$text"
lp -d "$CUPS_QUEUE" "${CUPS_SHEETS[@]}" "$text" >/dev/null
lp -d "$CUPS_QUEUE" "${CUPS_SHEETS[@]/#media=*/media=A4}" "$text" >/dev/null
cups_wait_for_pdfs 2
cups_expect_pages "${CUPS_PDFS[0]}" 2
cups_expect_pages "${CUPS_PDFS[1]}" 2
echo "cups queue: ok"
