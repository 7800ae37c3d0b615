// libFuzzer target: the key decoder fed whatever a terminal might send, in
// pieces and at times the input chooses. Once the input goes quiet past the
// deadline nothing may stay pending.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    platform::KeyDecoder decoder;
    platform::DecodedInput out;
    int64_t now = 1000000;
    while (input.remaining_bytes() > 0) {
        now += input.ConsumeIntegralInRange<int64_t>(0, 2 * platform::KeyDecoder::kEscDelayMicros);
        const size_t length = input.ConsumeIntegralInRange<size_t>(1, 24);
        const std::vector<uint8_t> piece = input.ConsumeBytes<uint8_t>(length);
        decoder.feed(piece.data(), piece.size(), now, out);
        if (decoder.pendingDeadline() >= 0 && input.ConsumeBool()) decoder.timeout(now, out);
    }
    const int64_t deadline = decoder.pendingDeadline();
    if (deadline >= 0) {
        decoder.timeout(deadline, out);
        if (decoder.pendingDeadline() != -1) std::abort();
    }
    return 0;
}
