#pragma once
#include "shared/CompanionWire.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One frame on the companion link: the payload length N (1 to 65,536) as 4 big-endian bytes, then N bytes of
// JSON. Frames follow each other with nothing in between. Bytes are held in std::string.
namespace vo {

namespace CompanionFraming {

inline constexpr std::int64_t maxFrameLength = 65536;

// The frame for a payload; none when the payload is longer than maxFrameLength.
std::optional<std::string> frame(std::string_view payload);
// A message encoded and framed for the link; none when it cannot be written or is too long.
std::optional<std::string> encode(const CompanionSignalPacket& packet);
std::optional<std::string> encode(const CompanionControlFrame& frame);

} // namespace CompanionFraming

// Collects received bytes, in chunks of any size, and cuts complete frames out of them. A length outside
// 1...65,536 cannot be resynchronised from: the whole buffer is discarded and `broken()` reports it until the
// next reset, so the link can close instead of reading on deaf. Not safe for concurrent use.
class CompanionFrameDecoder {
public:
    // The frames completed by `bytes`, in stream order; payloads that are no readable message are dropped.
    std::vector<CompanionFrame> append(std::string_view bytes);
    // append(), keeping only the signal packets.
    std::vector<CompanionSignalPacket> appendPackets(std::string_view bytes);
    void reset();

    // True once a bad length was read since the last reset.
    bool broken() const { return broken_; }
    std::size_t bufferedBytes() const { return buffer_.size(); }

    // One standalone block read with a fresh decoder: none when it holds fewer than 4 bytes, else its first
    // packet / frame, if any.
    static std::optional<CompanionSignalPacket> firstPacket(std::string_view block);
    static std::optional<CompanionFrame> firstFrame(std::string_view block);

private:
    std::string buffer_;
    bool broken_ = false;
};

} // namespace vo
