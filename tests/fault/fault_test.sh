#!/usr/bin/env bash
# Makes every file operation of an add, an edit, an import, a goodbye save, a redo, a letter saved
# over an older one and a sync with a folder of cards fail, and separately kills the program at
# each one, on a copy of the demo book; after each trial the book must open with every name
# reachable exactly once and the counts in agreement, the edited name must be whole, the letter
# file must hold the older letter or the new one, and after a sync the next sync must complete it,
# and the one after that change nothing. After a failed add or import the record file must hold
# no record after the counted ones. Every write of the record file's bytes in an add, an edit and
# an import is then torn by a kill, and separately meets a full disk. Last, an add killed at each
# file operation that leaves its journal is moved, and copied with cp -a: the book must open whole
# in its new place, and the folder it was copied from must not change. Each scenario run without a
# fault must also have flushed every file and folder its save relies on before it relies on them
# (the rules are at unflushed), on a book whose files are linked into another folder too, and so
# must the next start after each kill. A folder that cannot be flushed is met at each flush of an
# add in turn, and a link is planted at the journal's name while an add waits to write it.
# With a number of trials, a soak instead: that many kills, each of a random scenario at a random
# file operation.
# Usage: fault_test.sh DRIVER SHIM DEMO_DIR [SOAK_TRIALS]
set -euo pipefail
driver=$1 shim=$2 demo=$3 soak=${4:-0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy of the demo book with an older letter in mine.ltr; for a sync, one already synced with
# its folder book.cards and changed on both sides since.
fresh() {
  rm -rf "$work/book" "$work/book.cards"
  if [[ $1 == sync ]]; then
    cp -r "$work/template/book" "$work/template/book.cards" "$work"/
  else
    mkdir "$work/book" && cp "$demo"/*.kdl "$work/book"/
    # Its own counter: the soak's loop counts on.
    local line
    { printf '"Old letter"\r\n'; for ((line = 2; line <= 20; line++)); do printf '""\r\n'; done; } >"$work/book/mine.ltr"
  fi
  [[ $1 != first-sync ]] || mkdir "$work/book.cards"
}
checker() { # SCENARIO MODE
  if [[ $1 == sync ]]; then
    echo sync-check
  elif [[ $1 == first-sync ]]; then
    echo first-sync-check
  elif [[ $1 == @(add|import) && $2 == @(fail|full) ]]; then
    echo check-tail
  else
    echo check
  fi
}
# The state of a sync names its folder: the template is made where the trials run.
fresh add && "$driver" "$work/book" sync-setup
mkdir "$work/template" && mv "$work/book" "$work/book.cards" "$work/template"/

# Runs the scenario with the fault at file operation $3 in mode $2 (for tear and full, at write $3
# of the record file's bytes), leaving the book in $work/book.
fault() {
  fresh "$1"
  rm -f "$work/trial-log"
  # A killed driver is what this test is about: no word from the shell about it.
  KARDELLO_FAULT_AT=$3 KARDELLO_FAULT_MODE=$2 KARDELLO_FAULT_LOG=$work/trial-log LD_PRELOAD=$shim \
    "$driver" "$work/book" "$1" >/dev/null 2>&1 &
  wait $! 2>/dev/null || true
  [[ $2 != @(kill|tear) ]] || echo killed >>"$work/trial-log"
}

# Checks the book in $4 (else $work/book) after fault $1 $2 $3.
judge() {
  trials=$((trials + 1))
  if ! result=$(KARDELLO_FAULT_LOG=$work/trial-log LD_PRELOAD=$shim \
    "$driver" "${4:-$work/book}" "$(checker "$1" "$2")"); then
    damaged=$((damaged + 1))
    echo "$1, $2 at $3${4:+, in ${4#"$work"/}}: $result"
  fi
}

# After a kill, the next start must also flush what it relies on.
trial() {
  fault "$@" && judge "$@"
  [[ $2 == @(kill|tear) ]] || return 0
  local order
  order=$(flush_order "$1" "$work/trial-log")
  [[ -z $order ]] || { damaged=$((damaged + 1)); echo "$1, killed at $3, then opened: $order"; }
}

# The first step of a run, from a log of the shim, taken before what it relies on was on the disk.
# What the saves of store/commit.cpp rely on:
# - a save of several files is decided by its journal (.kardello-commit): before the first rename
#   under it, the journal is flushed and so are the folders of the journal and of the record file's
#   temporary, after they were written; every file written before then (records appended in
#   place, the record file's temporary) is flushed too;
# - the small files' temporaries (.Udat.kdl.new, .Order.kdl.new, .Sync.kdl.new) written after that
#   need no flush, nor do the renames under the journal: it holds their bytes, and the length and
#   hash of the record file's temporary, and answers for them while it is kept, as it is once
#   marked done (renamed to .kardello-done); it goes (removed, or replaced by the next journal
#   marked done) only once another journal on the disk answers for them, or the folder of each
#   rename is flushed;
# - any other file written is flushed before a rename makes it visible (the file a rename replaces
#   is not counted: what was written to it goes with it);
# - a rename outside a journal (a save of one file) and the removal of a journal are flushed
#   before the next write or rename and before the run ends: what comes after relies on them.
# After a line "killed", the log goes on with the next start, which completes what the killed run
# left: of what that run had not flushed, the next relies on its journal, the folders of the
# journal and of the record file's temporary, and the renames the journal covers; the rest of a
# save that was never told done may be lost.
unflushed() {
  awk 'function first(what) { if (found == "") found = what }
       function any(set,   k) { for (k in set) return k; return "" }
       function lone_first(step) { if ((k = any(lone)) != "") first(step " before " lone[k] " was flushed") }
       function small(name) { return name ~ /^[.](Udat|Order|Sync)[.]kdl[.]new$/ }
       function on_disk() { return journal && !(".kardello-commit" in dirty) && !((jdir "/.kardello-commit") in entry) }
       # A file written that must be flushed before a rename: not one whose bytes a journal holds.
       function owed(   k) { for (k in dirty) if (!(k in covered) && !(journal && small(k))) return k; return "" }
       $1 == "write" {
         lone_first("wrote " $2)
         dirty[$2] = 1
         if ($2 == ".kardello-commit") { journal = 1; jdir = $3 }
         if ($2 == ".kardello-commit" || ($2 ~ /[.]new$/ && !small($2))) entry[$3 "/" $2] = $3
       }
       $1 == "fsync" { delete dirty[$2]; delete covered[$2] }
       $1 == "killed" {
         for (k in dirty) if (k != ".kardello-commit") delete dirty[k]
         for (k in lone) delete lone[k]
       }
       $1 == "dirsync" {
         for (k in entry) if (entry[k] == $2) delete entry[k]
         delete moved[$2]
         delete lone[$2]
       }
       $1 == "rename" && $2 == ".kardello-commit" {
         if (!on_disk()) first("marked the journal done before it was on the disk")
         journal = 0
         next
       }
       $1 == "rename" {
         lone_first("renamed " $2)
         if (journal && !on_disk()) first("renamed " $2 " before the journal was on the disk")
         if (journal && (k = any(entry)) != "") first("renamed " $2 " before the folder of " k " was flushed")
         delete entry[$4 "/" $2]
         delete dirty[$3]
         delete covered[$3]
         if (journal && small($2)) {
           if ($2 in dirty) covered[$3] = 1
           delete dirty[$2]
         }
         if ((k = owed()) != "") first("renamed " $2 " before " k " was flushed")
         if (journal && !small($2)) moved[$4] = $2
         else if (!journal) lone[$4] = "the rename of " $2
       }
       $1 == "unlink" { delete entry[$3 "/" $2] }
       $1 == "unlink" && ($2 == ".kardello-commit" || $2 == ".kardello-done") {
         if ((k = any(moved)) != "") first("removed the journal before the rename of " moved[k] " was flushed")
         if ((k = any(covered)) != "") first("removed the journal before " k " was flushed")
         journal = 0
         lone[$3] = "the removal of the journal"
       }
       END { lone_first("the run ended"); print found }' "$1"
}

# What a sync relies on in its folder of cards, from a log of the shim; the rest of the log (the
# book's commit) goes to unflushed:
# - every card written is flushed (an fsync of it, or a syncfs) before a rename makes it visible;
# - every rename into the folder is flushed (a flush of the folder, or a syncfs) before the book's
#   commit begins (its journal, or its rename of a single file) and before the run ends: the state
#   file must never name a card that a power loss could take back.
# After a line "killed", the renames the killed run had not flushed are still relied on: the next
# sync reads those cards and records them.
sync_unflushed() { # LOG
  local cards
  cards=$(realpath -m "$work/book.cards")
  awk -v cards="$cards" '
       function first(what) { if (found == "") found = what }
       function any(set,   k) { for (k in set) return k; return "" }
       $1 == "killed" { for (k in dirty) delete dirty[k]; next }
       $NF != cards && $1 == "syncfs" { next }
       $NF != cards {
         if (($1 == "write" && $2 == ".kardello-commit") || $1 == "rename")
           if ((k = any(renamed)) != "") first("began the commit of the book (" $1 " " $2 ") before the rename of " k " was flushed")
         next
       }
       $1 == "write" { dirty[$2] = 1 }
       $1 == "fsync" { delete dirty[$2] }
       $1 == "syncfs" { for (k in dirty) delete dirty[k]; for (k in renamed) delete renamed[k] }
       $1 == "dirsync" { for (k in renamed) delete renamed[k] }
       $1 == "rename" {
         if ($2 in dirty) first("renamed " $2 " before it was flushed")
         renamed[$3] = 1
       }
       END { if ((k = any(renamed)) != "") first("the run ended before the rename of " k " was flushed"); print found }' "$1"
}

# The first step taken before what it relies on was on the disk, for SCENARIO, from LOG.
flush_order() { # SCENARIO LOG
  if [[ $1 == *sync* ]]; then
    local cards order
    cards=$(realpath -m "$work/book.cards")
    order=$(sync_unflushed "$2")
    [[ -n $order ]] || order=$(unflushed <(awk -v cards="$cards" '$1 != "syncfs" && ($1 == "killed" || $NF != cards)' "$2"))
    echo "$order"
  else
    unflushed "$2"
  fi
}

declare -A total writes
for scenario in add edit import goodbye redo letter sync; do
  fresh "$scenario"
  rm -f "$work/log"
  KARDELLO_FAULT_COUNT=$work/count KARDELLO_FAULT_LOG=$work/log LD_PRELOAD=$shim \
    "$driver" "$work/book" "$scenario"
  order=$(flush_order "$scenario" "$work/log")
  [[ -z $order ]] || { echo "$scenario: $order"; exit 1; }
  mv "$work/log" "$work/log-$scenario"
  read -r calls recordWrites <"$work/count"
  total[$scenario]=$calls writes[$scenario]=$recordWrites
  "$driver" "$work/book" "$(checker "$scenario" fail)" >/dev/null || { echo "$scenario without a fault damages the book"; exit 1; }
done

# A sync that only adds a name writes it in place: it too must reach the disk before its count.
fresh add
KARDELLO_FAULT_LOG=$work/log-new-card LD_PRELOAD=$shim "$driver" "$work/book" sync-new-card
order=$(flush_order sync "$work/log-new-card")
[[ -z $order ]] || { echo "sync of a new card: $order"; exit 1; }

# A book whose count and order are kept in another folder through links: that folder is flushed
# as the book's own is.
fresh add
rm -rf "$work/disk" && mkdir "$work/disk"
for name in Udat.kdl Order.kdl; do
  mv "$work/book/$name" "$work/disk/" && ln -s "../disk/$name" "$work/book/$name"
done
KARDELLO_FAULT_LOG=$work/log-linked LD_PRELOAD=$shim "$driver" "$work/book" add
order=$(unflushed "$work/log-linked")
[[ -z $order ]] || { echo "add to a book linked to another folder: $order"; exit 1; }
linked=$("$driver" "$work/book" check) || { echo "add to a linked book: $linked"; exit 1; }
rm -rf "$work/disk"

# A record file shared by a hard link with a twin folder: the add first gives the book a copy of
# its own, on the disk and its rename flushed before the records are appended to it; the twin
# keeps its bytes.
fresh add
rm -rf "$work/twin" && mkdir "$work/twin"
ln "$work/book/kdl.kdl" "$work/twin/kdl.kdl"
twin=$(cksum <"$work/twin/kdl.kdl")
KARDELLO_FAULT_LOG=$work/log-hard-linked LD_PRELOAD=$shim "$driver" "$work/book" add
order=$(unflushed "$work/log-hard-linked")
[[ -z $order ]] || { echo "add to a book hard-linked with a twin: $order"; exit 1; }
grep -q '^rename .kdl.kdl.new ' "$work/log-hard-linked" || { echo "the add to a hard-linked book made no copy of its own"; exit 1; }
[[ $(cksum <"$work/twin/kdl.kdl") == "$twin" ]] || { echo "the add wrote into the twin's record file"; exit 1; }
linked=$("$driver" "$work/book" check) || { echo "add to a hard-linked book: $linked"; exit 1; }
rm -rf "$work/twin"

# A whole journal of the version before, whose files' new bytes wait in their temporaries and not
# in it: the start completes it, and flushes its renames before it removes the journal, which
# alone answered for them.
fresh add
for name in Udat.kdl Order.kdl; do cp "$work/book/$name" "$work/book/.$name.new"; done
printf 'kardello commit 2\nUdat.kdl\nOrder.kdl\nend\n' >"$work/book/.kardello-commit"
rm -f "$work/log-v2"
KARDELLO_FAULT_LOG=$work/log-v2 LD_PRELOAD=$shim "$driver" "$work/book" check >/dev/null
order=$(awk '$1 == "rename" { renamed = renamed + 1; pending = 1 }
             $1 == "dirsync" { pending = 0 }
             $1 == "unlink" && $2 == ".kardello-commit" {
               if (renamed != 2) print "the start renamed " renamed + 0 " files of the journal, not 2"
               else if (pending) print "the start removed the journal before its renames were flushed"
               removed = 1
             }
             END { if (!removed) print "the start did not complete the journal" }' "$work/log-v2")
[[ -z $order ]] || { echo "a journal of the version before: $order"; exit 1; }

# A folder that cannot be flushed, at each of the add's flushes in turn: its one flush comes before
# the renames, so the add fails and leaves the book as it was.
flushes=$(grep -c '^dirsync' "$work/log-add")
((flushes == 1)) || { echo "the add flushes its folder $flushes times: say below what each failing leaves"; exit 1; }
while IFS='|' read -r at told journal book; do
  fresh add
  now_told=$(KARDELLO_FAULT_MODE=dirfail KARDELLO_FAULT_AT=$at LD_PRELOAD=$shim "$driver" "$work/book" add)
  now_journal=none
  [[ ! -e $work/book/.kardello-commit ]] || now_journal=left
  now_book=$("$driver" "$work/book" check-tail) || true
  [[ "$now_told|$now_journal|$now_book" == "$told|$journal|$book" ]] ||
    { echo "flush $at of the add failing: told '$now_told', journal $now_journal, then $now_book;" \
      "expected '$told', journal $journal, then $book"; exit 1; }
done <<'END'
1|the error screen|none|60 names, the older letter
END

# A link, symbolic or hard, planted at the journal's name while an add is held just before it
# writes its journal: the add must fail rather than write through it, and the file the link leads
# to stays as it was.
for link in "ln -s ../outside" "ln $work/outside"; do
  fresh add
  rm -f "$work/held"
  printf "the user's own\n" >"$work/outside"
  KARDELLO_FAULT_HOLD=.kardello-commit KARDELLO_FAULT_HELD=$work/held LD_PRELOAD=$shim \
    "$driver" "$work/book" add >"$work/told" &
  held=$!
  for ((i = 0; i < 1000; i++)); do [[ ! -e $work/held ]] || break; sleep 0.01; done
  [[ -e $work/held ]] || { echo "the add never came to write its journal"; kill "$held"; exit 1; }
  $link "$work/book/.kardello-commit"
  rm "$work/held"
  wait "$held"
  [[ $(cat "$work/outside") == "the user's own" ]] || { echo "the add wrote through a link at its journal ($link)"; exit 1; }
  [[ $(cat "$work/told") == "the error screen" ]] || { echo "an add whose journal is a link ($link): $(cat "$work/told")"; exit 1; }
  now_book=$("$driver" "$work/book" check-tail) || true
  [[ $now_book == "60 names, the older letter" ]] || { echo "an add whose journal is a link ($link) leaves: $now_book"; exit 1; }
done

# A file outside linked in as the record file's temporary, with a planted journal naming the record
# file: the import must not make the book's records that file's, nor write into it.
for journal in 'kardello commit 2\nkdl.kdl\nend\n' 'kardello commit 1\nBOOK/kdl.kdl\tBOOK/.kdl.kdl.new\nend\n'; do
  fresh import
  printf "the user's own\n" >"$work/victim.kdl"
  ln "$work/victim.kdl" "$work/book/.kdl.kdl.new"
  printf "${journal//BOOK/$work/book}" >"$work/book/.kardello-commit"
  "$driver" "$work/book" import
  [[ $(cat "$work/victim.kdl") == "the user's own" ]] || { echo "an import wrote the book's records into a file linked in: $journal"; exit 1; }
  [[ ! $work/book/kdl.kdl -ef $work/victim.kdl ]] || { echo "a journal made a file linked in the record file: $journal"; exit 1; }
  # Refused, and once the planted files go as the refusal advises, the book is as it was.
  rm -f "$work/book/.kardello-commit" "$work/book/.kdl.kdl.new"
  now_book=$("$driver" "$work/book" check-tail) || true
  [[ $now_book == "60 names, the older letter" ]] || { echo "an import beside a file linked in ($journal) leaves: $now_book"; exit 1; }
done

trials=0 damaged=0
if ((soak > 0)); then
  scenarios=(add edit import goodbye sync)
  for ((i = 0; i < soak; i++)); do
    scenario=${scenarios[RANDOM % 5]}
    trial "$scenario" kill $((RANDOM % ${total[$scenario]} + 1))
  done
  echo "soak: $trials random kills during adds, edits, imports, goodbyes and syncs, $damaged damaged books"
  [ "$damaged" -eq 0 ]
  exit
fi
# Runs SCENARIO with the fault at each of its operations 1 to COUNT, in each MODE; the books it
# left, counted by what they were, go to $after.
every_fault() {
  local scenario=$1 count=$2 mode at
  shift 2
  local -a outcomes=()
  for mode in "$@"; do
    for ((at = 1; at <= count; at++)); do
      trial "$scenario" "$mode" "$at"
      outcomes+=("$result")
    done
  done
  after=$(printf '%s\n' "${outcomes[@]}" | sort | uniq -c | tr -s ' \n' ' ')
}
for scenario in add edit import goodbye redo letter sync; do
  every_fault "$scenario" "${total[$scenario]}" fail kill
  echo "$scenario: ${total[$scenario]} file operations, each failed and each killed; books after: $after"
done
for scenario in add edit import; do
  every_fault "$scenario" "${writes[$scenario]}" tear full
  echo "$scenario, writes of the record file's bytes: ${writes[$scenario]}, each torn and each on a" \
    "full disk; books after: $after"
done
# A first sync writes a card for each of the book's 60 names, all flushed at once: killed at each
# of its file operations, it must leave every card whole, and the next sync must complete it
# without writing a name twice.
fresh first-sync
rm -f "$work/log-first-sync"
KARDELLO_FAULT_COUNT=$work/count KARDELLO_FAULT_LOG=$work/log-first-sync LD_PRELOAD=$shim \
  "$driver" "$work/book" first-sync
order=$(flush_order first-sync "$work/log-first-sync")
[[ -z $order ]] || { echo "first sync: $order"; exit 1; }
read -r calls _ <"$work/count"
every_fault first-sync "$calls" kill
echo "first-sync: $calls file operations, each killed; books after: $after"
pending=0
for ((at = 1; at <= total[add]; at++)); do
  fault add kill "$at"
  [[ -e $work/book/.kardello-commit ]] || continue
  pending=$((pending + 1))
  rm -rf "$work/copy" "$work/moved"
  cp -a "$work/book" "$work/copy"
  before=$(cd "$work/book" && ls -lA --time-style=+ && md5sum ./* ./.[!.]*)
  judge add kill "$at" "$work/copy"
  [[ $before == "$(cd "$work/book" && ls -lA --time-style=+ && md5sum ./* ./.[!.]*)" ]] ||
    { damaged=$((damaged + 1)); echo "add, kill at $at: the copy wrote into the folder it came from"; }
  mv "$work/book" "$work/moved"
  judge add kill "$at" "$work/moved"
done
echo "add: $pending kills left a journal; each book copied and moved, and opened there"
echo "$trials trials, $damaged damaged books"
[ "$damaged" -eq 0 ]
