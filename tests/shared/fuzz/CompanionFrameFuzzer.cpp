// libFuzzer entry for the companion's frame decoder and message readers: any bytes, cut into chunks of any size,
// must decode without a crash, a hang or undefined behaviour; the decoder's buffer stays bounded; and every
// message read back writes out and reads again as the same message.
#include "shared/CompanionFraming.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void checkRoundTrip(const vo::CompanionFrame& frame) {
    if (const auto* packet = frame.signalPacket()) {
        auto text = packet->encoded();
        require(text.has_value());
        require(vo::CompanionSignalPacket::decoded(*text) == *packet);
    } else {
        const auto* control = frame.controlFrame();
        require(control != nullptr);
        auto text = control->encoded();
        require(text.has_value());
        require(vo::CompanionControlFrame::decoded(*text) == *control);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The whole input as one payload, through each reader.
    if (auto frame = vo::CompanionWire::decodeFrame(bytes)) {
        checkRoundTrip(*frame);
        require(vo::CompanionWire::isControlPayload(bytes) == (frame->controlFrame() != nullptr));
    }
    std::string error;
    if (auto control = vo::CompanionControlFrame::decoded(bytes, error))
        checkRoundTrip(vo::CompanionFrame{*control});
    else
        require(!error.empty());
    if (auto packet = vo::CompanionSignalPacket::decoded(bytes)) checkRoundTrip(vo::CompanionFrame{*packet});

    // The input as a stream, in chunks whose sizes the first byte picks.
    if (size == 0) return 0;
    const std::size_t chunk = 1 + data[0] % 64;
    vo::CompanionFrameDecoder decoder;
    for (std::size_t at = 1; at < size; at += chunk) {
        for (const auto& frame : decoder.append(bytes.substr(at, chunk))) checkRoundTrip(frame);
        require(decoder.bufferedBytes() <= std::size_t(vo::CompanionFraming::maxFrameLength) + 3);
    }
    (void)vo::CompanionFrameDecoder::firstFrame(bytes);
    (void)vo::CompanionFrameDecoder::firstPacket(bytes);
    return 0;
}
