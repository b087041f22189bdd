/*
 * Wraps messages in length-prefixed frames and cuts them back out of a received byte stream.
 * Sending first turns a message into JSON and then frames it, and a failure in either step gives
 * none. Receiving rests on append, which the other readers call; buffer_ carries an incomplete
 * frame from one call to the next.
 */
#include "shared/CompanionFraming.h"

namespace vo {

namespace CompanionFraming {

std::optional<std::string> frame(std::string_view payload) {
    if (std::int64_t(payload.size()) > maxFrameLength) return std::nullopt;
    const auto n = std::uint32_t(payload.size());
    std::string out;
    out.reserve(payload.size() + 4);
    // Shifting writes the top byte first whatever the host's byte order: 300 payload bytes give
    // the prefix 00 00 01 2C.
    out.push_back(char((n >> 24) & 0xFF));
    out.push_back(char((n >> 16) & 0xFF));
    out.push_back(char((n >> 8) & 0xFF));
    out.push_back(char(n & 0xFF));
    out.append(payload);
    return out;
}

std::optional<std::string> encode(const CompanionSignalPacket& packet) {
    auto json = packet.encoded();
    return json ? frame(*json) : std::nullopt;
}

std::optional<std::string> encode(const CompanionControlFrame& control) {
    auto json = control.encoded();
    return json ? frame(*json) : std::nullopt;
}

} // namespace CompanionFraming

std::vector<CompanionFrame> CompanionFrameDecoder::append(std::string_view bytes) {
    buffer_.append(bytes);
    std::vector<CompanionFrame> frames;
    // Consumed frames are cut from the front once, after the loop; nothing else changes the buffer meanwhile.
    std::size_t at = 0;
    while (buffer_.size() - at >= 4) {
        // Plain char may be signed, and a byte of 0x80 or more would then spread its sign into the
        // higher bits of the length.
        const auto* p = reinterpret_cast<const unsigned char*>(buffer_.data() + at);
        const std::uint32_t n = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
                                std::uint32_t(p[3]);
        if (n == 0 || std::int64_t(n) > CompanionFraming::maxFrameLength) {
            // No way to find the next frame start: drop everything, including frames that follow.
            buffer_.clear();
            broken_ = true;
            return frames;
        }
        // The rest of this frame has not arrived; its prefix stays buffered and is read again on
        // the next call.
        if (buffer_.size() - at < std::size_t(n) + 4) break;
        if (auto frame = CompanionWire::decodeFrame(std::string_view(buffer_).substr(at + 4, n)))
            frames.push_back(std::move(*frame));
        // Also reached when the payload could not be decoded: its length is known, so the frames
        // after it are still found.
        at += std::size_t(n) + 4;
    }
    buffer_.erase(0, at);
    return frames;
}

std::vector<CompanionSignalPacket> CompanionFrameDecoder::appendPackets(std::string_view bytes) {
    std::vector<CompanionSignalPacket> packets;
    for (auto& frame : append(bytes)) {
        if (auto* packet = frame.signalPacket()) packets.push_back(std::move(*packet));
    }
    return packets;
}

void CompanionFrameDecoder::reset() {
    buffer_.clear();
    broken_ = false;
}

std::optional<CompanionSignalPacket> CompanionFrameDecoder::firstPacket(std::string_view block) {
    if (block.size() < 4) return std::nullopt;
    CompanionFrameDecoder decoder;
    auto packets = decoder.appendPackets(block);
    if (packets.empty()) return std::nullopt;
    return std::move(packets.front());
}

std::optional<CompanionFrame> CompanionFrameDecoder::firstFrame(std::string_view block) {
    if (block.size() < 4) return std::nullopt;
    CompanionFrameDecoder decoder;
    auto frames = decoder.append(block);
    if (frames.empty()) return std::nullopt;
    return std::move(frames.front());
}

} // namespace vo
