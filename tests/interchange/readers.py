"""Independent readers for the interchange commands' test (commands_test.sh).

  readers.py export VCF CSV    reads the vCard file with vobject and the CSV file with Python's
                               csv module and checks that both hold the same names, field by field
  readers.py same-order A B    checks that books A and B hold the same records, byte for byte, at
                               each sorted position
"""
import csv
import sys

import vobject


def fail(message):
    sys.exit('readers.py: ' + message)


def check_export(vcf_path, csv_path):
    raw = open(vcf_path, 'rb').read()
    text = raw.decode('utf-8')  # strict: a fold inside a character fails here
    for number, line in enumerate(raw.split(b'\r\n')[:-1], 1):
        if len(line) > 75:
            fail(f'{vcf_path}: line {number} has {len(line)} octets')
    if raw.replace(b'\r\n', b'').count(b'\n') or not raw.endswith(b'\r\n'):
        fail(f'{vcf_path}: a line does not end with CR LF')
    cards = list(vobject.readComponents(text))
    with open(csv_path, newline='', encoding='utf-8') as f:
        rows = list(csv.DictReader(f))
    if len(cards) != len(rows):
        fail(f'{len(cards)} cards but {len(rows)} rows')
    for card, row in zip(cards, rows):
        who = row['family_name']
        if card.version.value != '4.0':
            fail(f'{who}: VERSION {card.version.value}')
        n = card.n.value
        got = (n.prefix, n.given, n.family)
        want = (row['title'], row['first_name'], row['family_name'])
        if got != want:
            fail(f'{who}: N {got}, CSV {want}')
        if card.fn.value != ' '.join(part for part in want if part):
            fail(f'{who}: FN {card.fn.value!r}')
        related = [r for r in card.contents.get('related', []) if 'spouse' in r.params['TYPE']]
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
            if bool(card.contents.get(prop)) != bool(row[column]):
                fail(f'{who}: {prop} present: {bool(card.contents.get(prop))}, CSV {row[column]!r}')
        notes = [note.value for note in card.contents.get('note', [])]
        if notes != ([row['note']] if row['note'] else []):
            fail(f'{who}: NOTE {notes}, CSV {row["note"]!r}')
    print(f'vobject and csv read the same {len(rows)} names')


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
    if sys.argv[1:2] == ['export'] and len(sys.argv) == 4:
        check_export(sys.argv[2], sys.argv[3])
    elif sys.argv[1:2] == ['same-order'] and len(sys.argv) == 4:
        same_order(sys.argv[2], sys.argv[3])
    else:
        fail(__doc__)
