"""Prints a dBASE file as read by dbfread: a line of field names, a line of
types and widths, then one line per record, the values separated by tabs."""
import sys

from dbfread import DBF

table = DBF(sys.argv[1], encoding="cp437", char_decode_errors="strict", load=True)
print("\t".join(table.field_names))
print("\t".join(f"{f.type}{f.length}" for f in table.fields))
for record in table.records:
    print("\t".join(str(v) for v in record.values()))
