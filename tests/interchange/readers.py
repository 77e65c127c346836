"""Independent readers for the interchange commands' test (commands_test.sh).

  readers.py export VCF CSV VERSION
                               reads the vCard file with vobject and the CSV file with Python's
                               csv module and checks that both hold the same names, field by field,
                               each card of that version (and valid 3.0, for 3.0) with a UID
  readers.py selected ANSWER CSV OUT
                               checks that the CSV table OUT holds the rows of CSV that a print run
                               selects with ANSWER, in their order
  readers.py same-order A B    checks that books A and B hold the same records, byte for byte, at
                               each sorted position
"""
import csv
import re
import sys

import vobject


def fail(message):
    sys.exit('readers.py: ' + message)


def check_30(number, line):
    """What RFC 2426 allows of the properties the book writes."""
    name, _, value = line.partition(':')
    prop = name.split(';')[0].upper()
    if prop in ('RELATED', 'ANNIVERSARY') or 'VALUE=text' in name:
        fail(f'line {number}: no 3.0: {line}')
    if prop == 'BDAY' and not re.fullmatch(r'\d{4}-\d\d-\d\d|--\d\d-\d\d', value):
        fail(f'line {number}: no 3.0 date: {line}')
    parts = len(re.split(r'(?<!\\);', value))
    if (prop, parts) in (('N', parts), ('ADR', parts)) and parts != {'N': 5, 'ADR': 7}[prop]:
        fail(f'line {number}: {parts} components: {line}')


def check_export(vcf_path, csv_path, version):
    raw = open(vcf_path, 'rb').read()
    text = raw.decode('utf-8')  # strict: a fold inside a character fails here
    for number, line in enumerate(raw.split(b'\r\n')[:-1], 1):
        if len(line) > 75:
            fail(f'{vcf_path}: line {number} has {len(line)} octets')
    if raw.replace(b'\r\n', b'').count(b'\n') or not raw.endswith(b'\r\n'):
        fail(f'{vcf_path}: a line does not end with CR LF')
    if version == '3.0':
        for number, line in enumerate(text.replace('\r\n ', '').split('\r\n')[:-1], 1):
            check_30(number, line)
    cards = list(vobject.readComponents(text))
    uids = [card.uid.value for card in cards]
    if len(set(uids)) != len(cards) or not all(uid.startswith('kardello-') for uid in uids):
        fail(f'UIDs: {uids}')
    with open(csv_path, newline='', encoding='utf-8') as f:
        rows = list(csv.DictReader(f))
    if len(cards) != len(rows):
        fail(f'{len(cards)} cards but {len(rows)} rows')
    for card, row in zip(cards, rows):
        who = row['family_name']
        if card.version.value != version:
            fail(f'{who}: VERSION {card.version.value}')
        n = card.n.value
        got = (n.prefix, n.given, n.family)
        want = (row['title'], row['first_name'], row['family_name'])
        if got != want:
            fail(f'{who}: N {got}, CSV {want}')
        if card.fn.value != ' '.join(part for part in want if part):
            fail(f'{who}: FN {card.fn.value!r}')
        related = ([r for r in card.contents.get('related', []) if 'spouse' in r.params['TYPE']]
                   if version == '4.0' else card.contents.get('x-spouse', []))
        if [r.value for r in related] != ([row['spouse']] if row['spouse'] else []):
            fail(f'{who}: spouse {[r.value for r in related]}, CSV {row["spouse"]!r}')
        street = ' '.join(p for p in (row['street_no'], row['street']) if p)
        address = (row['po_box'], street, row['town'], row['province'], row['postal_code'],
                   row['country'])
        if any(address):
            a = card.adr.value
            got = (a.box, a.street, a.city, a.region, a.code, a.country)
            if got != address:
                fail(f'{who}: ADR {got}, CSV {address}')
        for kind in ('home', 'work'):
            area, phone = row[kind + '_area'], row[kind + '_phone']
            tels = [t.value for t in card.contents.get('tel', []) if kind in t.params['TYPE']]
            want = ([f'({area}) {phone}' if area and phone else phone or f'({area})']
                    if area or phone else [])
            if tels != want:
                fail(f'{who}: TEL {kind} {tels}, CSV {want}')
        for prop, column in (('bday', 'birthday'), ('anniversary', 'anniversary')):
            if version != '4.0':
                prop = {'bday': 'bday', 'anniversary': 'x-anniversary'}[prop]
            present = card.contents.get(prop) or (prop == 'bday' and card.contents.get('x-kardello-bday'))
            if bool(present) != bool(row[column]):
                fail(f'{who}: {prop} present: {bool(present)}, CSV {row[column]!r}')
        notes = [note.value for note in card.contents.get('note', [])]
        if notes != ([row['note']] if row['note'] else []):
            fail(f'{who}: NOTE {notes}, CSV {row["note"]!r}')
    print(f'vobject and csv read the same {len(rows)} names')


def selected(answer, csv_path, out_path):
    """The print selection menu's rules, from the manual."""
    upper = str.maketrans('abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')
    fields = {'A': ('anniversary', 3), 'B': ('birthday', 3), 'H': ('home_area', 3),
              'W': ('work_area', 3), 'T': ('town', 8)}
    column, key = 'note', answer
    if answer == '*':
        key = ''
    elif len(answer) >= 2 and answer[1] == '-' and answer[0].translate(upper) in fields:
        column, length = fields[answer[0].translate(upper)]
        key = answer[2:2 + length]
    with open(csv_path, newline='', encoding='utf-8') as f:
        rows = [row for row in csv.DictReader(f)
                if row[column].translate(upper).startswith(key.translate(upper))]
    with open(out_path, newline='', encoding='utf-8') as f:
        got = list(csv.DictReader(f))
    if got != rows or (answer != '*' and not 0 < len(rows) < 60):
        fail(f'{answer}: {len(got)} rows, {len(rows)} selected')
    print(f'{answer}: the same {len(rows)} names')


def in_order(book):
    records = open(book + '/kdl.kdl', 'rb').read()
    numbers = [int(n) for n in open(book + '/Order.kdl', 'rb').read().split()]
    count = int(open(book + '/Udat.kdl', 'rb').read().split(b',')[1])
    return [records[(r - 1) * 243:r * 243] for r in numbers[27:27 + count]]


def same_order(a, b):
    first, second = in_order(a), in_order(b)
    if first != second:
        fail(f'{a} and {b} differ: {len(first)} and {len(second)} records, first difference at '
             f'position {next((i + 1 for i, (x, y) in enumerate(zip(first, second)) if x != y), "end")}')
    print(f'the same {len(first)} records in the same order')


if __name__ == '__main__':
    if sys.argv[1:2] == ['export'] and len(sys.argv) == 5:
        check_export(sys.argv[2], sys.argv[3], sys.argv[4])
    elif sys.argv[1:2] == ['selected'] and len(sys.argv) == 5:
        selected(sys.argv[2], sys.argv[3], sys.argv[4])
    elif sys.argv[1:2] == ['same-order'] and len(sys.argv) == 4:
        same_order(sys.argv[2], sys.argv[3])
    else:
        fail(__doc__)
