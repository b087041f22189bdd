// The record of the last signal on its own: published at once, kept in its file, read back at the next start.
#include "app/core/LastSignalFile.h"
#include "app/core/LastSignalRecord.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vo;
using namespace vo::test;

namespace {

// Each call makes a new id, so two samples differ even with the same label and outcome. The event,
// session and note keep their defaults.
LastSignal sample(std::string label, DeliveryOutcome outcome) {
    LastSignal s;
    s.id = QUuid::createUuid();
    s.agent = StudioAgent::claude;
    s.agentLabel = std::move(label);
    s.paletteName = "Claude";
    s.surfaces = {AuraSurface::bezel};
    s.date = 800000000;
    s.outcome = outcome;
    return s;
}

TEST(LastSignalRecordTest, TheLatestRecordIsPublishedAtOnceAndReadBackAtTheNextStart) {
    TempDir dir;
    const auto file = dir / "last-signal.json";
    {
        // The inner scope ends this object's life before the next one opens the same file, which
        // stands in for a restart.
        LastSignalRecord record(file, 800000100);
        EXPECT_FALSE(record.value());
        QSignalSpy changed(&record, &LastSignalRecord::changed);
        for (int i = 0; i < 10; ++i) record.record(sample("Claude " + std::to_string(i), DeliveryOutcome::delivered));
        // Ten calls give ten signals with no event loop run in between, so publishing is immediate
        // and changes are not merged.
        EXPECT_EQ(changed.count(), 10);
        EXPECT_EQ(record.value()->agentLabel, "Claude 9");
        // Settling comes before the object goes away, because the second instance relies on the
        // file holding the tenth record and not one of the nine before it.
        record.settle();
    }
    LastSignalRecord again(file, 800000100);
    ASSERT_TRUE(again.value());
    EXPECT_EQ(again.value()->agentLabel, "Claude 9");
    EXPECT_EQ(again.value()->outcome, DeliveryOutcome::delivered);

    // The spy is attached after construction, so the single change counted below comes from
    // forgetting.
    QSignalSpy changed(&again, &LastSignalRecord::changed);
    again.forget();
    // The file's absence is checked only after settling, as with the write above.
    again.settle();
    EXPECT_FALSE(again.value());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(LastSignalRecordTest, ADamagedFileMeansNoRecordAndIsMovedAside) {
    TempDir dir;
    const auto file = dir / "last-signal.json";
    writeFile(file, "{ not a record");
    LastSignalRecord record(file, 800000100);
    // The constructor has already read the file and moved it, so no settling is needed before
    // these checks.
    EXPECT_FALSE(record.value());
    EXPECT_TRUE(std::filesystem::exists(dir / "last-signal.json.corrupt"));
}

} // namespace
