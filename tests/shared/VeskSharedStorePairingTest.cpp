/*
 * Exercises the pairing part of the shared store: how successive hellos create, refresh or replace
 * the one stored pairing, and when a hello is ignored. Each test points the store at its own
 * temporary folder, calls it with explicit times, and then checks both what the store loads and
 * what the JSON file holds. Some tests write the file directly to set up damaged data.
 */
#include "shared/VeskSharedStore.h"

#include <QTemporaryDir>

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace vo;
namespace store = vo::VeskSharedStore;
using json = nlohmann::json;

namespace {

const double kHelloWindow = 600;
// The fraction .375 is exact in binary, and so are the sums with whole seconds used below, so
// times can be compared for equality after passing through the file.
const double kT0 = 1765000000.375;

// The store's folder is set for the whole process, so it has to be set before each test and reset
// after it. TearDown runs before the members are destroyed, so the store lets go of the folder
// before QTemporaryDir deletes it.
class VeskSharedStorePairingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        store::useFolder(folder());
    }
    void TearDown() override { store::useFolder(std::nullopt); }

    std::filesystem::path folder() const { return std::filesystem::path(dir.path().toStdString()); }
    // A missing file reads as an empty object, so key checks work before the first write. Parsing
    // runs without exceptions; broken text gives a discarded value.
    json content() const {
        std::ifstream in(folder() / "vesk-store.json");
        return in ? json::parse(in, nullptr, false) : json::object();
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next store call reads it.
    void writeContent(const json& j) const { std::ofstream(folder() / "vesk-store.json") << j.dump(); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(VeskSharedStorePairingTest, HellosFromFirstContactThroughRefresh) {
    EXPECT_TRUE(store::recordHello(" MAC-1 ", " Studio ", "1.4", kHelloWindow, kT0));
    StoredPairing first{"MAC-1", "Studio", "1.4", kT0, kT0};
    EXPECT_EQ(store::loadPairing(), first);

    // Same Mac within the window, nothing new.
    EXPECT_FALSE(store::recordHello("MAC-1", "Studio", "1.4", kHelloWindow, kT0 + 10));
    EXPECT_EQ(store::loadPairing(), first);

    // Once the window has passed: first seen kept, last seen now.
    EXPECT_TRUE(store::recordHello("MAC-1", "Studio", "1.4", kHelloWindow, kT0 + kHelloWindow));
    EXPECT_EQ(store::loadPairing(), (StoredPairing{"MAC-1", "Studio", "1.4", kT0, kT0 + kHelloWindow}));

    // A refresh without a name stores the identifier as the name; without a version the key goes.
    EXPECT_TRUE(store::recordHello("MAC-1", "  ", std::nullopt, kHelloWindow, kT0 + 2 * kHelloWindow));
    EXPECT_EQ(store::loadPairing(), (StoredPairing{"MAC-1", "MAC-1", std::nullopt, kT0, kT0 + 2 * kHelloWindow}));
    EXPECT_FALSE(content().contains("vesk.pairing.version"));

    // Another Mac replaces everything.
    EXPECT_TRUE(store::recordHello("MAC-2", "Desk", "2.0", kHelloWindow, kT0 + 2 * kHelloWindow + 1));
    EXPECT_EQ(store::loadPairing(),
              (StoredPairing{"MAC-2", "Desk", "2.0", kT0 + 2 * kHelloWindow + 1, kT0 + 2 * kHelloWindow + 1}));

    store::clearPairing();
    EXPECT_FALSE(store::loadPairing());
    // The keys are checked one by one because a leftover key could hide behind loadPairing, which
    // also returns nothing for an incomplete pairing.
    for (const char* key : {"vesk.pairing.mac.id", "vesk.pairing.name", "vesk.pairing.version",
                            "vesk.pairing.firstSeen", "vesk.pairing.lastSeen"})
        EXPECT_FALSE(content().contains(key)) << key;
}

TEST_F(VeskSharedStorePairingTest, AHelloWithOnlyANameUsesItAsIdentifier) {
    EXPECT_TRUE(store::recordHello("", "  Studio  ", std::nullopt, kHelloWindow, kT0));
    EXPECT_EQ(store::loadPairing(), (StoredPairing{"Studio", "Studio", std::nullopt, kT0, kT0}));
    const auto stored = content();
    EXPECT_EQ(stored["vesk.pairing.firstSeen"].get<double>(), kT0);
}

// Whitespace alone is no identity. The hello must be turned down before the lock is taken, since
// taking it would create the lock file.
TEST_F(VeskSharedStorePairingTest, AHelloWithoutIdentityTouchesNothingNotEvenTheLockFile) {
    EXPECT_FALSE(store::recordHello("  ", "\n ", "1", kHelloWindow, kT0));
    EXPECT_FALSE(std::filesystem::exists(folder() / "vesk-store.lock"));
    EXPECT_FALSE(std::filesystem::exists(folder() / "vesk-store.json"));
}

// Here firstSeen is text instead of a number, which voids the whole pairing. The next hello from
// the same Mac therefore returns true and sets both times to kT0 instead of keeping the old first
// contact.
TEST_F(VeskSharedStorePairingTest, ADamagedPairingReadsAsNoneAndTheNextHelloIsAFirstContact) {
    writeContent({{"vesk.pairing.mac.id", "MAC-1"},
                  {"vesk.pairing.name", "Studio"},
                  {"vesk.pairing.firstSeen", "1765000000"},
                  {"vesk.pairing.lastSeen", 1765000000.0}});
    EXPECT_FALSE(store::loadPairing());
    EXPECT_TRUE(store::recordHello("MAC-1", "Studio", std::nullopt, kHelloWindow, kT0));
    EXPECT_EQ(store::loadPairing(), (StoredPairing{"MAC-1", "Studio", std::nullopt, kT0, kT0}));

    // Both times are valid numbers this time; the absent name alone is enough to void the pairing.
    writeContent({{"vesk.pairing.mac.id", "MAC-1"}, {"vesk.pairing.firstSeen", 1.0}, {"vesk.pairing.lastSeen", 2.0}});
    EXPECT_FALSE(store::loadPairing());
}
