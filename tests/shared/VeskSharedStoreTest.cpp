/*
 * Tests the shared store's lists and preferences: seen ids, pending and recent packets,
 * acknowledgements, and what happens with damaged data, without a folder, or with two processes at
 * once. The fixture gives each test a fresh folder, and tests read or write the JSON file directly
 * where the stored form matters. Small helpers turn a number into an id or a packet, so the order
 * and eviction of entries can be read off the numbers. The lists differ in their limits, in which
 * end is dropped, and in how they treat duplicates.
 */
#include "shared/VeskSharedStore.h"

#include <QTemporaryDir>

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vo;
namespace store = vo::VeskSharedStore;
using json = nlohmann::json;

namespace {

// Puts the number in the last 12 hex digits, in upper case; 37 chars hold the 36 of the id plus
// the terminating zero. The fixed width makes text order equal number order, which the two-process
// test relies on.
std::string uuid(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012X", n);
    return text;
}

// Two calls with the same number and event give equal packets, so a stored packet can be compared
// with a newly built one. A different event keeps the id but changes the content, which is how the
// duplicate rules are tested.
CompanionSignalPacket packet(int n, std::string event = "done") {
    return CompanionSignalPacket{uuid(n), "claude",         std::move(event), "claude",     {"#FFAA00"},
                                 2400,    1765000000.0 + n, "Studio",         std::nullopt, std::nullopt};
}

std::vector<std::string> ids(const std::vector<CompanionSignalPacket>& packets) {
    std::vector<std::string> out;
    for (const auto& p : packets) out.push_back(p.id);
    return out;
}

// The store's folder is process-wide state, so TearDown resets it before the temporary folder is
// deleted along with the fixture.
class VeskSharedStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        store::useFolder(std::filesystem::path(dir.path().toStdString()));
    }
    void TearDown() override { store::useFolder(std::nullopt); }

    std::filesystem::path file() const { return std::filesystem::path(dir.path().toStdString()) / "vesk-store.json"; }
    // An absent file counts as an empty object, and broken JSON gives a discarded value instead of
    // an exception.
    json content() const {
        std::ifstream in(file());
        return in ? json::parse(in, nullptr, false) : json::object();
    }
    void writeContent(const json& j) const { std::ofstream(file()) << j.dump(); }

    QTemporaryDir dir;
};

} // namespace

// markSeen returns true only for a new id. Ids 0 to 255 fill the list, marking 17 again changes
// nothing, and 256 pushes out the oldest, 0, leaving 1 to 256.
TEST_F(VeskSharedStoreTest, SeenIdsKeepTheNewest256) {
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(store::markSeen(uuid(i)));
    EXPECT_FALSE(store::markSeen(uuid(17)));
    EXPECT_TRUE(store::markSeen(uuid(256)));
    EXPECT_FALSE(store::hasSeen(uuid(0)));
    EXPECT_TRUE(store::hasSeen(uuid(1)));
    EXPECT_TRUE(store::hasSeen(uuid(256)));
    const auto seen = content()["vesk.seen.ids"];
    ASSERT_EQ(seen.size(), 256u);
    EXPECT_EQ(seen.front(), uuid(1));
    EXPECT_EQ(seen.back(), uuid(256));
    // A lower-case id is the same packet.
    std::string lower = uuid(300);
    for (auto& c : lower) c = char(std::tolower(c));
    EXPECT_TRUE(store::markSeen(lower));
    EXPECT_TRUE(store::hasSeen(uuid(300)));
}

// The limit is 24, so the 25th packet drops the oldest, number 0, and 1 to 24 remain.
TEST_F(VeskSharedStoreTest, PendingQueueIsOldestFirstBoundedAndKeepsTheFirstCopy) {
    for (int i = 0; i < 25; ++i) store::enqueuePending(packet(i));
    auto pending = store::pendingPackets();
    ASSERT_EQ(pending.size(), 24u);
    EXPECT_EQ(pending.front().id, uuid(1));
    EXPECT_EQ(pending.back().id, uuid(24));

    // A packet whose id is already queued is ignored even with another event: neither content nor
    // position changes.
    store::enqueuePending(packet(5, "error"));
    EXPECT_EQ(store::pendingPackets(), pending);

    EXPECT_EQ(store::dequeuePending(), packet(1));
    EXPECT_EQ(store::pendingCount(), 23u);
    // Dequeuing took number 1, leaving 23, and removing 10 leaves 22. Removing an id that is not
    // queued returns the same list.
    const auto remaining = store::removePending(uuid(10));
    EXPECT_EQ(remaining.size(), 22u);
    EXPECT_EQ(store::removePending(uuid(99)), remaining);
    EXPECT_TRUE(store::containsPacket(uuid(11)));
    EXPECT_FALSE(store::containsPacket(uuid(10)));

    store::clearPending();
    // Clearing leaves an empty array under the key, unlike the acknowledgement lists, whose key
    // goes away once they are emptied.
    EXPECT_EQ(content()["vesk.pending.packets"], json::array());
    EXPECT_FALSE(store::dequeuePending());
}

// Even a dequeue that finds nothing takes the lock, so the lock file appears while the data file
// does not. The mask drops the file type bits, leaving the permissions: read and write for the
// owner only.
TEST_F(VeskSharedStoreTest, DequeueOnAnEmptyQueueWritesNothing) {
    EXPECT_FALSE(store::dequeuePending());
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_TRUE(std::filesystem::exists(*store::lockFileURL()));
    struct stat st {};
    ASSERT_EQ(::stat(store::lockFileURL()->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(VeskSharedStoreTest, RecentPacketsAreNewestFirstAndMoveToTheFrontWithNewContent) {
    for (int i = 0; i < 13; ++i) store::recordRecent(packet(i));
    auto recent = store::recentPackets();
    ASSERT_EQ(recent.size(), 12u);
    EXPECT_EQ(recent.front().id, uuid(12));
    EXPECT_EQ(recent.back().id, uuid(1));

    // The opposite of the pending queue's rule: recording a known id again replaces its content
    // and moves it to the front, without a second copy and without pushing another packet out.
    store::recordRecent(packet(4, "approval"));
    recent = store::recentPackets();
    ASSERT_EQ(recent.size(), 12u);
    EXPECT_EQ(recent.front(), packet(4, "approval"));
    const auto recentIDs = ids(recent);
    EXPECT_EQ(std::count(recentIDs.begin(), recentIDs.end(), uuid(4)), 1);
    EXPECT_TRUE(store::containsPacket(uuid(4)));
}

// Marking 3 a second time keeps its first place, so the order is 3, 1. Taking returns the list and
// removes its key in one go, so a second take finds nothing.
TEST_F(VeskSharedStoreTest, AcknowledgementListsTakeInMarkedOrderAndSkipInvalidTexts) {
    store::markAcknowledged(uuid(3));
    store::markAcknowledged(uuid(1));
    store::markAcknowledged(uuid(3));
    EXPECT_EQ(store::acknowledgedIDs(), (std::vector<std::string>{uuid(3), uuid(1)}));
    EXPECT_EQ(store::takeAcknowledgedIDs(), (std::vector<std::string>{uuid(3), uuid(1)}));
    EXPECT_FALSE(content().contains("vesk.acked.ids"));
    EXPECT_TRUE(store::takeAcknowledgedIDs().empty());

    // This list is bounded at 24: of the ids 0 to 29, the first six are dropped and 6 is the
    // oldest left.
    for (int i = 0; i < 30; ++i) store::markLANAcknowledged(uuid(i));
    const auto lan = store::takeLANAcknowledgedIDs();
    ASSERT_EQ(lan.size(), 24u);
    EXPECT_EQ(lan.front(), uuid(6));

    // Invalid texts alone: nothing to take, the key stays.
    writeContent({{"vesk.acked.ids", {"nonsense"}}});
    EXPECT_TRUE(store::takeAcknowledgedIDs().empty());
    EXPECT_TRUE(content().contains("vesk.acked.ids"));
    // One valid id is enough for a take to go through; the key then goes away together with the
    // invalid text beside it.
    writeContent({{"vesk.acked.ids", {"nonsense", uuid(7)}}});
    EXPECT_EQ(store::takeAcknowledgedIDs(), std::vector<std::string>{uuid(7)});
    EXPECT_FALSE(content().contains("vesk.acked.ids"));

    store::markAcknowledged(uuid(8));
    store::markAcknowledged(uuid(9));
    store::removeAcknowledged(uuid(8));
    EXPECT_EQ(store::acknowledgedIDs(), std::vector<std::string>{uuid(9)});
    // Removing the last id removes the key as well instead of leaving an empty array.
    store::removeAcknowledged(uuid(9));
    EXPECT_FALSE(content().contains("vesk.acked.ids"));
}

TEST_F(VeskSharedStoreTest, OneDamagedElementDoesNotWipeTheRestOfAList) {
    json good = json::parse(*packet(1).encoded());
    json good2 = json::parse(*packet(2).encoded());
    json bad = good;
    bad.erase("agent");
    // Of the four pending elements, one lacks a required key and one is a bare number, so two
    // count. Reading skips the damaged ones, and the next write to each list stores it without
    // them.
    writeContent({{"vesk.pending.packets", {good, bad, 42, good2}}, {"vesk.seen.ids", {uuid(1), 5, nullptr, uuid(2)}}});
    EXPECT_EQ(store::pendingCount(), 2u);
    store::enqueuePending(packet(3));
    EXPECT_EQ(ids(store::pendingPackets()), (std::vector<std::string>{uuid(1), uuid(2), uuid(3)}));
    EXPECT_TRUE(store::markSeen(uuid(3)));
    EXPECT_EQ(content()["vesk.seen.ids"], json({uuid(1), uuid(2), uuid(3)}));

    // A list of the wrong kind reads as empty and is replaced by the next write.
    writeContent({{"vesk.recent.packets", "garbage"}, {"vesk.seen.ids", 3}});
    EXPECT_TRUE(store::recentPackets().empty());
    EXPECT_FALSE(store::hasSeen(uuid(1)));
    store::recordRecent(packet(9));
    EXPECT_EQ(store::recentPackets().size(), 1u);

    // A damaged file reads as empty.
    std::ofstream(file()) << "{not json";
    EXPECT_EQ(store::pendingCount(), 0u);
}

TEST_F(VeskSharedStoreTest, PreferencesFallBackToDefaultsAndKeepTheStoredDataUntilTheNextSave) {
    EXPECT_EQ(store::loadPhonePreferences(), VeskPhonePreferences{});
    // One wrong type makes the whole decode fail, so defaults are returned. Loading must not write
    // them back, or the stored data would be lost just by reading it.
    writeContent({{"vesk.phone.preferences", {{"edgeGlowEnabled", "yes"}}}});
    EXPECT_EQ(store::loadPhonePreferences(), VeskPhonePreferences{});
    EXPECT_EQ(content()["vesk.phone.preferences"]["edgeGlowEnabled"], "yes");

    VeskPhonePreferences p;
    p.deskModeEnabled = true;
    store::savePhonePreferences(p);
    EXPECT_EQ(store::loadPhonePreferences(), p);
}

TEST_F(VeskSharedStoreTest, WithoutAFolderTheStoreWorksInMemory) {
    // Undoes the folder set by SetUp. Without one there is no lock file path, yet the seen ids,
    // the queue and the pairing must still keep their state between calls.
    store::useFolder(std::nullopt);
    EXPECT_FALSE(store::lockFileURL());
    EXPECT_TRUE(store::markSeen(uuid(1)));
    EXPECT_TRUE(store::hasSeen(uuid(1)));
    store::enqueuePending(packet(1));
    EXPECT_EQ(store::dequeuePending(), packet(1));
    EXPECT_TRUE(store::recordHello("MAC", "Desk", std::nullopt, 60, 1000));
    EXPECT_TRUE(store::loadPairing());
}

TEST_F(VeskSharedStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
    // Each process marks 100 ids seen and queues 12 packets, interleaved with the other.
    const int perProcess = 100;
    // The child inherits the folder setting, so both processes work on the same file. The totals
    // stay within the limits, 200 ids against 256 and 24 packets against 24, so a missing entry
    // means a lost write and not an eviction.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips destructors and the rest of the test run;
    // otherwise it would delete the temporary folder while the parent still uses it.
    if (child == 0) {
        for (int i = 0; i < perProcess; ++i) {
            store::markSeen(uuid(1000 + i));
            if (i < 12) store::enqueuePending(packet(1000 + i));
        }
        ::_exit(0);
    }
    for (int i = 0; i < perProcess; ++i) {
        store::markSeen(uuid(2000 + i));
        if (i < 12) store::enqueuePending(packet(2000 + i));
    }
    int status = 0;
    // The parent must wait before it checks anything, since the child may still be writing. A
    // crash or a non-zero exit ends the test here.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    const auto seen = content()["vesk.seen.ids"];
    EXPECT_EQ(seen.size(), std::size_t(2 * perProcess));
    for (int i = 0; i < perProcess; ++i) {
        EXPECT_TRUE(store::hasSeen(uuid(1000 + i))) << i;
        EXPECT_TRUE(store::hasSeen(uuid(2000 + i))) << i;
    }
    // Each writer's packets keep their own order within the shared queue.
    const auto pending = ids(store::pendingPackets());
    ASSERT_EQ(pending.size(), 24u);
    // For each writer, its own ids are picked out by text range and must arrive as base, base + 1
    // and so on, however the two are mixed. The final check that expected reached base + 12
    // catches absent packets at the end, which the loop alone would pass over.
    for (int base : {1000, 2000}) {
        int expected = base;
        for (const auto& id : pending) {
            if (id >= uuid(base) && id < uuid(base + 12)) {
                EXPECT_EQ(id, uuid(expected++));
            }
        }
        EXPECT_EQ(expected, base + 12);
    }
}
