#pragma once
// REFILER: brings an address file of the previous record layout (329-byte
// records without the memo link) into the current one (335 bytes). It finds
// the address file as NORVAN does, writes the converted records to
// ADRES40.FIL in the current directory, keeps the old file as NRVADRES.OLD
// there, puts the converted file in the address file's place and reports
// each step as a plain console line. It takes no options of its own.

#include <string>

namespace platform {
class Machine;
}

namespace refiler {

// The converted form of one old record (329 bytes in, 335 bytes out): no
// memo link, the fourteen texts byte for byte; blanks past the end of a
// shorter one.
std::string ConvertOldRecord(const std::string& oldRecord);

// The whole run. Exit code 0 on every end it reaches by itself (nothing to
// convert included), 255 when a file failure stops it.
int ConvertAddressFile(platform::Machine& m);

}  // namespace refiler
