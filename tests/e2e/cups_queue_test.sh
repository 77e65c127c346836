#!/usr/bin/env bash
# A private CUPS queue prints a plain text with the page options Kardello documents: a form feed,
# not the spooler, breaks the pages, and a page of 62 lines of 80 characters fits one sheet.
set -euo pipefail
source "$(dirname "$0")/cups_lib.sh"
cups_start_queue

text=$(mktemp "$CUPS_TMP/text.XXXXXX")
line=$(printf '%080d' 0)
{
    for _ in $(seq 62); do printf '%s\r\n' "$line"; done
    printf '\f\r\n'
    printf 'second page\r\n'
} >"$text"
lp -d "$CUPS_QUEUE" "${CUPS_LP_OPTIONS[@]}" "$text" >/dev/null
cups_wait_for_pdfs 1
cups_expect_pages "${CUPS_PDFS[0]}" 2
echo "cups queue: ok"
