// Opens a dBASE table with SheetJS as the README's "Opening the exports"
// says: the table names no code page, so the texts are read as code page
// 437. Prints each row (the field names first), the values separated by tabs.
const XLSX = require("xlsx");
const book = XLSX.readFile(process.argv[2], { codepage: 437 });
const sheet = book.Sheets[book.SheetNames[0]];
const rows = XLSX.utils.sheet_to_json(sheet, { header: 1, defval: "" });
process.stdout.write(rows.map((row) => row.join("\t") + "\n").join(""));
