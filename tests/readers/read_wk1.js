// Prints the first sheet of a worksheet file as read by SheetJS: its format,
// then one line per row, the cell values separated by tabs.
const XLSX = require("xlsx");
const book = XLSX.readFile(process.argv[2], { codepage: 437 });
const sheet = book.Sheets[book.SheetNames[0]];
const rows = XLSX.utils.sheet_to_json(sheet, { header: 1, raw: true, defval: "" });
let out = (book.bookType || "") + "\n";
for (const row of rows) out += row.map(String).join("\t") + "\n";
process.stdout.write(out);
