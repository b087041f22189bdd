/*
 * Runs CloudDatabaseMirror against InMemoryCloudDatabase on a fake scheduler, so replies arrive
 * only when a test advances time. A test prepares the account answer, failures or stored records,
 * lets the mirror start and publish, then reads its states, its status text and the database's
 * request counters. start() asks for the account, and packets are saved once that answer is good.
 * A successful save can set off a prune, which queries the signal records page by page and deletes
 * the old or acknowledged ones. mirrorState() tells whether the mirror can work, schema() what the
 * requests revealed about record types, and statusText() draws on both.
 */
#include "MirrorFixture.h"

using namespace vo;
using namespace vo::test;
using Schema = vo::cloud::CloudSchemaState;

namespace {

class CloudDatabaseMirrorTest : public MirrorFixture {};

// Asks for acknowledgements and advances ten seconds so that the answer can arrive before the
// function returns; the callback writes to a local variable. Without an answer the result is the
// entry "(no answer)", so a test that expects an empty list fails if the callback never ran.
std::vector<std::string> fetchAcked(CloudDatabaseMirror& mirror, FakeTaskScheduler& scheduler,
                                    std::vector<std::string> ids, bool* answered = nullptr) {
    std::optional<std::vector<std::string>> result;
    mirror.fetchAcknowledgedIDs(ids, [&](std::vector<std::string> acked) { result = std::move(acked); });
    scheduler.advance(10);
    if (answered) *answered = result.has_value();
    return result.value_or(std::vector<std::string>{"(no answer)"});
}

} // namespace

TEST_F(CloudDatabaseMirrorTest, WithoutTheEntitlementNothingIsAskedOrWritten) {
    entitled = false;
    mirror->start();
    // A second start() must not ask for the account either.
    mirror->start();
    advance(5);
    EXPECT_EQ(mirror->mirrorState(), MirrorState::unavailableUnsigned);
    EXPECT_EQ(mirror->state(), CloudMirrorState::unavailableUnsigned);
    mirror->publish(packet(1));
    advance(5);
    // The caller still gets an answer, an empty list, although no fetch is made.
    EXPECT_TRUE(fetchAcked(*mirror, scheduler, {uuid(1)}).empty());
    // The counters only count up, so a sum of 0 means that none of the five kinds of request was
    // made.
    EXPECT_EQ(db.accountQuestions + db.saves + db.fetches + db.queries + db.modifies, 0);
    EXPECT_EQ(mirror->statusText(), "Cloud sync is not available on Linux");
}

TEST_F(CloudDatabaseMirrorTest, TheAccountIsAskedOnceAndItsAnswerLasts) {
    // Only the status available leads to ready. The four other statuses share one state and one
    // text, while a question that fails gives error.
    const struct {
        std::optional<CloudAccountStatus> status;
        bool questionFails;
        MirrorState expected;
        const char* text;
    } cases[] = {
        {CloudAccountStatus::available, false, MirrorState::ready,
         "Ready \u2014 reaches your iPhone even when locked or on 5G"},
        {CloudAccountStatus::noAccount, false, MirrorState::noAccount,
         "Sign in to the cloud account to mirror away from Wi-Fi"},
        {CloudAccountStatus::restricted, false, MirrorState::noAccount,
         "Sign in to the cloud account to mirror away from Wi-Fi"},
        {CloudAccountStatus::couldNotDetermine, false, MirrorState::noAccount,
         "Sign in to the cloud account to mirror away from Wi-Fi"},
        {CloudAccountStatus::temporarilyUnavailable, false, MirrorState::noAccount,
         "Sign in to the cloud account to mirror away from Wi-Fi"},
        {std::nullopt, true, MirrorState::error, "The cloud service could not be reached"},
    };
    for (const auto& c : cases) {
        // Each case has its own database and mirror, so accountQuestions starts from zero.
        InMemoryCloudDatabase database(scheduler);
        database.account = c.status;
        if (c.questionFails) database.accountQuestionFails = CloudError::withCode(4, "network");
        CloudDatabaseMirror::Deps deps{
            &database, &scheduler, &clock, [this]() { return wallNow(); }, [this]() { return entitled; }, {}};
        CloudDatabaseMirror m(deps);
        m.start();
        EXPECT_EQ(m.mirrorState(), MirrorState::checking);
        EXPECT_EQ(m.statusText(), "Checking cloud sync\u2026");
        advance(1);
        EXPECT_EQ(m.mirrorState(), c.expected);
        EXPECT_EQ(m.statusText(), c.text);
        // The account would now be available, yet the second start() keeps the first result and
        // asks nothing. This holds for the failed question too: its state stays error and the
        // count stays 1.
        database.account = CloudAccountStatus::available;
        m.start();
        advance(1);
        EXPECT_EQ(m.mirrorState(), c.expected);
        EXPECT_EQ(database.accountQuestions, 1);
    }
    // A later start without the entitlement falls back to unavailable.
    startReady();
    // The entitlement is read again at each start() and outranks the account answer already held,
    // so a ready mirror becomes unavailable.
    entitled = false;
    mirror->start();
    EXPECT_EQ(mirror->mirrorState(), MirrorState::unavailableUnsigned);
}

TEST_F(CloudDatabaseMirrorTest, APublishDuringTheAccountQuestionIsSentOnceReady) {
    // With a latency of 1 the account answer is still on its way at 0.5 s, so both packets must
    // wait. The three seconds that follow leave time for the answer and then the saves.
    db.latency = 1;
    mirror->start();
    mirror->publish(packet(1));
    mirror->publish(packet(2));
    advance(0.5);
    EXPECT_EQ(db.saves, 0);
    advance(3);
    EXPECT_EQ(db.saves, 2);
    EXPECT_TRUE(db.records.count(uuid(1)));
    EXPECT_TRUE(db.records.count(uuid(2)));
}

TEST_F(CloudDatabaseMirrorTest, TheQueueDuringTheAccountQuestionIsBoundedAndDroppedWithoutAnAccount) {
    db.latency = 1;
    mirror->start();
    // More packets than the queue holds: the oldest are dropped and the newest kept. Packet 5
    // missing while packet 29 is saved means that the limit is at most 24.
    for (int i = 0; i < 30; ++i) mirror->publish(packet(i));
    advance(5);
    EXPECT_EQ(db.saves, int(CloudDatabaseMirror::maxQueuedWhileChecking));
    EXPECT_FALSE(db.records.count(uuid(5)));
    EXPECT_TRUE(db.records.count(uuid(29)));

    InMemoryCloudDatabase noAccount(scheduler);
    // An answer other than available empties the queue, so the waiting packet is never saved.
    noAccount.account = CloudAccountStatus::noAccount;
    CloudDatabaseMirror other(
        {&noAccount, &scheduler, &clock, [this]() { return wallNow(); }, [] { return true; }, {}});
    other.start();
    other.publish(packet(1));
    advance(5);
    EXPECT_EQ(noAccount.saves, 0);
}

TEST_F(CloudDatabaseMirrorTest, ASavedSignalRecordHoldsThePacketItsDateAndNoAcknowledgement) {
    startReady();
    // The half second shows that the fraction survives in the stored date.
    const auto p = packet(7, 1765000123.5);
    changes = 0;
    mirror->publish(p);
    advance(1);
    ASSERT_TRUE(db.records.count(uuid(7)));
    const auto& r = db.records[uuid(7)];
    EXPECT_EQ(r.recordType, "VeskSignal");
    EXPECT_EQ(*r.text("packet"), *p.encoded());
    EXPECT_EQ(*r.date("sentAt"), CloudDate{1765000123.5});
    EXPECT_EQ(*r.integer("acked"), 0);
    // Stops the test here if there is no time, since the optional is dereferenced below.
    ASSERT_TRUE(mirror->lastPublishAt());
    EXPECT_EQ(mirror->schema(), Schema::ready());
    EXPECT_EQ(mirror->statusText(),
              "Ready \u2014 last mirrored T" + std::to_string(static_cast<long long>(*mirror->lastPublishAt())));
    // The count is taken after the first save, so only what the second publish causes can raise
    // it.
    const int afterFirst = changes;
    mirror->publish(packet(8));
    advance(1);
    EXPECT_GT(changes, afterFirst); // a second success is announced although the schema state stays ready
}

TEST_F(CloudDatabaseMirrorTest, SaveFailuresAreClassified) {
    // Code 9 alone changes the mirror's own state, and later packets are then not sent. The other
    // codes leave it ready and are recorded in the schema state only, so the next publish tries
    // again. Codes 11 and 12 also name the record type concerned.
    const struct {
        int code;
        MirrorState state;
        Schema schema;
        bool laterPublishSaves;
    } cases[] = {
        {9, MirrorState::noAccount, Schema::noAccount(), false},
        {36, MirrorState::ready, Schema::transient(), true},
        {11, MirrorState::ready, Schema::recordTypeMissing("VeskSignal"), true},
        {12, MirrorState::ready, Schema::indexMissing("VeskSignal"), true},
        {14, MirrorState::ready, Schema::transient(), true},
    };
    for (const auto& c : cases) {
        InMemoryCloudDatabase database(scheduler);
        CloudDatabaseMirror m({&database, &scheduler, &clock, [this]() { return wallNow(); }, [] { return true; }, {}});
        m.start();
        advance(1);
        // Set only after the account was answered, so that the failure falls on the save and not
        // on the start.
        database.everyRequestFails = CloudError::withCode(c.code);
        m.publish(packet(1));
        advance(1);
        EXPECT_EQ(m.mirrorState(), c.state) << c.code;
        EXPECT_EQ(m.schema(), c.schema) << c.code;
        if (c.schema.needsSchemaDeploy()) {
            EXPECT_EQ(m.statusText(), "Cloud sync needs its record types deployed once.");
        }
        database.everyRequestFails.reset();
        // Taken after the failed attempt, so only the second publish can raise the number.
        const int before = database.saves;
        m.publish(packet(2));
        advance(1);
        EXPECT_EQ(database.saves > before, c.laterPublishSaves) << c.code;
    }
}

TEST_F(CloudDatabaseMirrorTest, ATransientFailureReplacesASchemaProblem) {
    startReady();
    db.undeployedTypes.insert("VeskSignal");
    mirror->publish(packet(1));
    advance(1);
    EXPECT_EQ(mirror->statusText(), "Cloud sync needs its record types deployed once.");
    db.undeployedTypes.clear();
    // An error without a code counts as transient. It replaces the schema problem, and as no save
    // has succeeded yet the text returns to the plain ready line without a time.
    db.everyRequestFails = CloudError{std::nullopt, "local failure"};
    mirror->publish(packet(2));
    advance(1);
    EXPECT_EQ(mirror->schema(), Schema::transient());
    EXPECT_EQ(mirror->statusText(), "Ready \u2014 reaches your iPhone even when locked or on 5G");
}

TEST_F(CloudDatabaseMirrorTest, PruningSelectsAcknowledgedAndDayOldRecords) {
    // Without latency the save, the query and the delete all finish inside advance(0), so no time
    // passes between the cutoff computed below and the prune.
    db.latency = 0;
    startReady();
    const double now = wallNow();
    // One day is 86400 seconds, and a record goes only if its date is strictly before the cutoff:
    // equal stays, half a second earlier goes.
    const double cutoff = now - 86400;
    db.records[uuid(100)] = signalRecord(100, 1, now - 600);               // acknowledged ten minutes ago
    db.records[uuid(101)] = signalRecord(101, std::nullopt, std::nullopt); // neither field: never old
    db.records[uuid(102)] = signalRecord(102, 0, cutoff);                  // exactly at the cutoff: stays
    db.records[uuid(103)] = signalRecord(103, 0, cutoff - 0.5);            // older: goes
    db.records[uuid(104)] = signalRecord(104, 2, now);                     // "acked" other than 1 is not acknowledged
    db.records[uuid(105)] = signalRecord(105, 1, now);
    db.recordFailures[uuid(105)] = CloudError::withCode(14); // a failed entry is skipped
    db.records[uuid(106)] = signalRecord(106, std::nullopt, std::nullopt);
    db.records[uuid(106)].fields["sentAt"] = std::string("yesterday"); // not a date: never old
    mirror->publish(packet(1, now));
    advance(0);
    // The order of deletion is not part of the rule, so the names are sorted before the
    // comparison.
    std::sort(db.deleted.begin(), db.deleted.end());
    EXPECT_EQ(db.deleted, (std::vector<std::string>{uuid(100), uuid(103)}));
    EXPECT_EQ(db.lastSavePolicy, CloudSavePolicy::ifServerRecordUnchanged);
}

TEST_F(CloudDatabaseMirrorTest, PruningReachesStaleRecordsPastTheFirstPage) {
    startReady();
    // Two days old, so all 120 are past the one-day limit. Together with the new signal they span
    // three pages, and the prune must follow them to the end to leave that signal alone.
    for (int i = 0; i < 120; ++i) db.records[uuid(1000 + i)] = signalRecord(1000 + i, 0, wallNow() - 2 * 86400);
    mirror->publish(packet(1));
    advance(10);
    EXPECT_EQ(db.deleted.size(), 120u);
    EXPECT_EQ(db.queries, 3);
    EXPECT_EQ(db.records.size(), 1u); // the new signal alone
}

TEST_F(CloudDatabaseMirrorTest, PruningIsBoundedWhenEveryPageIsFull) {
    startReady();
    // None of these is old or acknowledged, so no page yields a deletion. The prune has to stop at
    // its page limit and not when it runs out of records.
    for (int i = 0; i < 5000; ++i) db.records[uuid(10000 + i)] = signalRecord(10000 + i, 0, wallNow());
    mirror->publish(packet(1));
    advance(60);
    EXPECT_EQ(db.queries, CloudDatabaseMirror::maxPrunePages);
    EXPECT_TRUE(db.deleted.empty());
}

TEST_F(CloudDatabaseMirrorTest, PruningRunsAtMostEvery600Seconds) {
    // Requests take no time here, so the gaps between publishes are exactly 599 and then 600
    // seconds. The first is too short for another prune and the second is just enough.
    db.latency = 0;
    startReady();
    mirror->publish(packet(1)); // the first save prunes
    advance(0);
    EXPECT_EQ(db.queries, 1);
    advance(599);
    mirror->publish(packet(2));
    advance(0);
    EXPECT_EQ(db.queries, 1);
    advance(1);
    mirror->publish(packet(3));
    advance(0);
    EXPECT_EQ(db.queries, 2);
}

TEST_F(CloudDatabaseMirrorTest, PruneFailuresReportOnlySchemaProblems) {
    startReady();
    // The save itself succeeds; it is the prune's query that fails and sets the schema state.
    db.typesWithoutIndex.insert("VeskSignal");
    mirror->publish(packet(1));
    advance(1);
    EXPECT_EQ(mirror->schema(), Schema::indexMissing("VeskSignal"));

    // A failed delete of a single record is not examined.
    auto fresh = makeMirror();
    fresh->start();
    advance(1);
    db.typesWithoutIndex.clear();
    db.records[uuid(50)] = signalRecord(50, 1, wallNow());
    fresh->publish(packet(2));
    advance(0.07); // the save has completed and the prune's query is out
    // Set before the query, this failure would only make the query skip the record, as in the
    // selection test above. Set now, it falls on the delete: the record stays and the schema state
    // remains ready.
    db.recordFailures[uuid(50)] = CloudError::withCode(14);
    advance(1);
    EXPECT_EQ(fresh->schema(), Schema::ready());
    EXPECT_TRUE(db.records.count(uuid(50)));
}

TEST_F(CloudDatabaseMirrorTest, AcknowledgementsAreReadOneRecordAtATime) {
    startReady();
    db.records[uuid(2)] = signalRecord(2, 1, wallNow());
    db.records[uuid(3)] = signalRecord(3, 0, wallNow());
    // The record is stored under uuid(2) but asked for in lower case. It must be found all the
    // same, and the answer must repeat the caller's spelling.
    std::string lower = uuid(2);
    for (auto& ch : lower) ch = char(std::tolower(ch));
    // Of the three, the first has no record, the second has acked at 1 and the third at 0, so one
    // comes back. Each identifier costs one fetch, including the missing one.
    EXPECT_EQ(fetchAcked(*mirror, scheduler, {uuid(1), lower, uuid(3)}), std::vector<std::string>{lower});
    EXPECT_EQ(db.fetches, 3);
    EXPECT_EQ(mirror->schema(), Schema::unknown()); // a missing record is no schema problem

    // Another failure is classified and the remaining identifiers are still read.
    db.fetchFailures[uuid(3)] = CloudError::withCode(9);
    db.records[uuid(4)] = signalRecord(4, 1, wallNow());
    EXPECT_EQ(fetchAcked(*mirror, scheduler, {uuid(3), uuid(4)}), std::vector<std::string>{uuid(4)});
    EXPECT_EQ(mirror->mirrorState(), MirrorState::noAccount);

    // Without an account the next call is answered with an empty list and no further fetch,
    // although the record for uuid(4) is acknowledged.
    const int fetches = db.fetches;
    bool answered = false;
    EXPECT_TRUE(fetchAcked(*mirror, scheduler, {uuid(4)}, &answered).empty());
    EXPECT_TRUE(answered);
    EXPECT_EQ(db.fetches, fetches);
}

TEST_F(CloudDatabaseMirrorTest, StatusTextRules) {
    // The steps build on each other: the plain text gives way to the presence time, that to the
    // time of the last save, and a schema problem hides them all.
    startReady();
    EXPECT_EQ(mirror->statusText(), "Ready \u2014 reaches your iPhone even when locked or on 5G");
    mirror->updatePresence("M", "Studio", "1", "2", 0, {});
    advance(2);
    EXPECT_EQ(mirror->statusText(),
              "Ready \u2014 presence live as of T" + std::to_string(static_cast<long long>(*mirror->lastPresenceAt())));
    mirror->publish(packet(1));
    advance(1);
    EXPECT_EQ(mirror->statusText(),
              "Ready \u2014 last mirrored T" + std::to_string(static_cast<long long>(*mirror->lastPublishAt())));
    // Only the presence type is missing. The signal saved earlier does not keep the deployment
    // text from showing.
    db.undeployedTypes.insert("VeskMacPresence");
    mirror->publishPresence();
    advance(1);
    EXPECT_EQ(mirror->schema(), Schema::recordTypeMissing("VeskMacPresence"));
    EXPECT_EQ(mirror->statusText(), "Cloud sync needs its record types deployed once.");
}

TEST_F(CloudDatabaseMirrorTest, CompletionsAfterTheMirrorIsGoneDoNothing) {
    startReady();
    mirror->publish(packet(1));
    mirror->updatePresence("M", "Studio", "1", "2", 0, {});
    std::optional<std::vector<std::string>> answer;
    mirror->fetchAcknowledgedIDs({uuid(1)}, [&](std::vector<std::string> ids) { answer = ids; });
    // A save, a presence update and a fetch are still under way when the mirror is destroyed, so
    // their completions arrive without it.
    mirror.reset();
    // Long enough for every reply and also past the 600-second prune interval.
    advance(700);
    // The caller of the fetch is not left waiting: its callback still runs, with an empty list.
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->empty());
}
