// Opens a Lotus worksheet with SheetJS as the README's "Opening the exports"
// says: its range is taken from its cells (the worksheet always gives 50
// rows), and its texts, which come one character per byte, are decoded as
// code page 437 and stripped of the blanks that pad them. Prints each row
// (the titles first), the values separated by tabs.
const XLSX = require("xlsx");
const cptable = require("xlsx/dist/cpexcel.js");
const book = XLSX.readFile(process.argv[2]);
const sheet = book.Sheets[book.SheetNames[0]];
const range = { s: { r: 0, c: 0 }, e: { r: 0, c: 0 } };
for (const key of Object.keys(sheet)) {
  if (key.startsWith("!")) continue;
  const at = XLSX.utils.decode_cell(key);
  range.e.r = Math.max(range.e.r, at.r);
  range.e.c = Math.max(range.e.c, at.c);
  const cell = sheet[key];
  if (cell.t === "s")
    cell.v = cell.w = cptable.utils.decode(437, Buffer.from(cell.v, "latin1")).trimEnd();
}
sheet["!ref"] = XLSX.utils.encode_range(range);
const rows = XLSX.utils.sheet_to_json(sheet, { header: 1, defval: "" });
process.stdout.write(rows.map((row) => row.join("\t") + "\n").join(""));
