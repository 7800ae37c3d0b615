// libFuzzer target: the DOS layer's path and name parsing. A parsed path has
// no empty part and no separator in a part; a drive is a capital letter.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/dos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string pattern = input.ConsumeRandomLengthString(64);
    const std::string path = input.ConsumeRemainingBytesAsString();

    platform::DosPath parsed;
    if (platform::ParseDosPath(path, parsed) == platform::DOS_OK) {
        if (parsed.host != (path[0] == '/')) std::abort();
        if (!parsed.host && (parsed.drive < 'A' || parsed.drive > 'Z')) std::abort();
        for (const std::string& part : parsed.parts) {
            if (part.empty() || part.find_first_of("\\/") != std::string::npos) std::abort();
            if (platform::IsValidDosName(part) && !platform::MatchDosWildcard(part, part))
                std::abort();
            platform::MatchDosWildcard(pattern, part);
        }
    }
    platform::IsValidDosName(path);
    platform::MatchDosWildcard(pattern, path);
    return 0;
}
