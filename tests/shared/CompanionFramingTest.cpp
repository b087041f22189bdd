/*
 * Checks the framing that carries messages over a byte stream: a 4-byte length, highest byte
 * first, then a JSON payload of at most 65536 bytes. Small builders make frames from known packets
 * and pings, and the tests feed them to a decoder in chosen pieces. The decoder keeps unfinished
 * bytes between calls, so the order of chunks and resets decides what comes out.
 */
#include "shared/CompanionFraming.h"

#include <gtest/gtest.h>

using namespace vo;

namespace {

// The expected length bytes are worked out here independently of the encoder: 65536 gives 00 01 00
// 00, and 65537 gives 00 01 00 01.
std::string header(std::uint32_t n) {
    return {char(n >> 24), char((n >> 16) & 0xFF), char((n >> 8) & 0xFF), char(n & 0xFF)};
}

std::string pingFrame(const std::string& nonce) {
    CompanionControlFrame f;
    f.kind = CompanionControlKind::ping;
    f.nonce = nonce;
    return *CompanionFraming::encode(f);
}

CompanionSignalPacket packetFrom(const std::string& agent, const std::string& macName) {
    CompanionSignalPacket p;
    p.id = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    p.agent = agent;
    p.event = "done";
    p.paletteID = "p";
    p.durationMs = 900;
    p.senderMacName = macName;
    return p;
}

// A frame that is no control frame, or has no nonce, becomes "?", so an unexpected frame shows up
// in the comparison instead of vanishing.
std::vector<std::string> nonces(const std::vector<CompanionFrame>& frames) {
    std::vector<std::string> out;
    for (const auto& f : frames)
        out.push_back(f.controlFrame() && f.controlFrame()->nonce ? *f.controlFrame()->nonce : "?");
    return out;
}

} // namespace

TEST(CompanionFraming, LengthLimits) {
    struct Case {
        std::size_t payload;
        bool framed;
    };
    // The limit counts the payload without its 4 header bytes and includes 65536 itself. An empty
    // payload can be framed too.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{65536, true}, Case{65537, false}}) {
        auto frame = CompanionFraming::frame(std::string(c.payload, 'x'));
        ASSERT_EQ(frame.has_value(), c.framed) << c.payload;
        if (frame) {
            EXPECT_EQ(frame->size(), c.payload + 4);
            EXPECT_EQ(frame->substr(0, 4), header(std::uint32_t(c.payload)));
        }
    }
    // A message whose JSON is longer than the limit is not framed.
    auto big = packetFrom("a", std::string(70000, 'm'));
    EXPECT_FALSE(CompanionFraming::encode(big));
    EXPECT_FALSE(CompanionFraming::encode(big));
}

TEST(CompanionFraming, DecoderCutsFramesOutOfAnyChunking) {
    const std::string a = pingFrame("A"), b = pingFrame("B");
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        // One list of nonces for each chunk, so a frame must come out with the very chunk that
        // completes it. It needs as many entries as chunks, because the loop indexes both with the
        // same number.
        std::vector<std::vector<std::string>> perChunk;
        std::size_t leftOver;
    };
    // A payload that cannot be read costs only its own frame, since its length still tells where
    // the next one starts. A zero or oversized length drops all that is buffered behind it, but
    // frames cut out earlier in the same chunk are still returned.
    const std::vector<Case> cases = {
        {"split 2 / 3 / rest", {a.substr(0, 2), a.substr(2, 3), a.substr(5)}, {{}, {}, {"A"}}, 0},
        {"two in one chunk", {a + b}, {{"A", "B"}}, 0},
        {"one and two bytes of the next", {a + b.substr(0, 2)}, {{"A"}}, 2},
        {"byte by byte then whole", {a.substr(0, 1), a.substr(1) + b}, {{}, {"A", "B"}}, 0},
        {"zero length drops what follows", {header(0) + a}, {{}}, 0},
        {"zero length then a later frame", {header(0), a}, {{}, {"A"}}, 0},
        {"frame then bad length", {a + header(65537) + b}, {{"A"}}, 0},
        {"non-JSON payload skipped", {*CompanionFraming::frame("not json") + b}, {{"B"}}, 0},
        {"unknown kind skipped", {*CompanionFraming::frame(R"({"kind":"Ping"})") + a}, {{"A"}}, 0},
    };
    for (const auto& c : cases) {
        CompanionFrameDecoder decoder;
        for (std::size_t i = 0; i < c.chunks.size(); ++i)
            EXPECT_EQ(nonces(decoder.append(c.chunks[i])), c.perChunk[i]) << c.name << " chunk " << i;
        EXPECT_EQ(decoder.bufferedBytes(), c.leftOver) << c.name;
    }
}

TEST(CompanionFraming, BadLengthEmptiesTheBufferAndMarksTheStreamBroken) {
    CompanionFrameDecoder decoder;
    EXPECT_TRUE(decoder.append(header(65536) + "{").empty());
    EXPECT_FALSE(decoder.broken()) << "the largest valid length waits for its bytes";
    EXPECT_EQ(decoder.bufferedBytes(), 5u);

    decoder.reset();
    EXPECT_TRUE(decoder.append(header(65537)).empty());
    EXPECT_TRUE(decoder.broken());
    EXPECT_EQ(decoder.bufferedBytes(), 0u);
    decoder.reset();
    EXPECT_FALSE(decoder.broken());

    // A reset between two halves of a frame makes the second half read as a new header.
    const std::string a = pingFrame("A");
    // Six bytes are the header and two bytes of JSON. The rest therefore starts inside the JSON
    // text, and four printable characters read as a length give at least 0x20202020, far over
    // 65536.
    decoder.append(a.substr(0, 6));
    decoder.reset();
    EXPECT_TRUE(decoder.append(a.substr(6)).empty());
    EXPECT_TRUE(decoder.broken());
}

TEST(CompanionFraming, LargestPayloadIsReadWhole) {
    auto packet = packetFrom("a", "");
    const std::size_t rest = packet.encoded()->size();
    // Each m adds one byte to the JSON, so the payload comes to exactly 65536 bytes and the frame
    // to 65540.
    packet.senderMacName = std::string(65536 - rest, 'm');
    auto frame = CompanionFraming::encode(packet);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), 65540u);
    CompanionFrameDecoder decoder;
    EXPECT_TRUE(decoder.appendPackets(frame->substr(0, 40000)).empty());
    auto packets = decoder.appendPackets(frame->substr(40000));
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0], packet);
}

TEST(CompanionFraming, StandaloneBlocks) {
    const std::string a = pingFrame("A");
    auto packet = packetFrom("claude", "M");
    EXPECT_FALSE(CompanionFrameDecoder::firstFrame(a.substr(0, 3)));
    // The two bytes after the first frame are ignored, whereas three bytes are not even a whole
    // header and give nothing.
    EXPECT_EQ(nonces({*CompanionFrameDecoder::firstFrame(a + "xy")}), std::vector<std::string>{"A"});
    // firstPacket passes over the ping in front and returns the packet behind it.
    EXPECT_EQ(CompanionFrameDecoder::firstPacket(a + *CompanionFraming::encode(packet)), packet);
    EXPECT_FALSE(CompanionFrameDecoder::firstPacket(a));
    // appendPackets keeps only the packets.
    CompanionFrameDecoder decoder;
    EXPECT_EQ(decoder.appendPackets(a + *CompanionFraming::encode(packet) + a).size(), 1u);
}
