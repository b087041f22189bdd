// The cadence, events and palettes rooms and the setup checklist filled with their cards over a set-up user's
// store, at the window's default size on a real X11 desktop; colours the design fixes are read back by pixels.
#include "app/ui/studio/StudioFrame.h"
#include "tests/ui/support/QmlScene.h"
#include "tests/ui/support/UiStore.h"

#include <QQmlProperty>

#include <gtest/gtest.h>

namespace vo::test {
namespace {

const QUrl kRoot(QStringLiteral("qrc:/qt-project.org/imports/VivadOzuv/Studio/StudioRoot.qml"));
const QColor kSky(0x38, 0xBD, 0xF8);

StudioFrame* frameOf(QmlScene& scene) {
    return qvariant_cast<StudioFrame*>(QQmlProperty::read(scene.root(), QStringLiteral("frame")));
}

// A named item under `parent` in the visual tree, or null.
QQuickItem* findUnder(QQuickItem* parent, const QString& name) {
    if (!parent) return nullptr;
    if (parent->objectName() == name) return parent;
    for (QQuickItem* child : parent->childItems())
        if (QQuickItem* found = findUnder(child, name)) return found;
    return nullptr;
}

// The centre of a named item (under `parent` when given) in window coordinates.
QPoint centreOf(QmlScene& scene, const QString& name, QPointF offset = {}, QQuickItem* parent = nullptr) {
    QQuickItem* item = parent ? findUnder(parent, name) : scene.find(name);
    if (!item) return {-1, -1};
    const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2) + offset);
    return p.toPoint();
}

ProPreferences setUpUser() {
    ProPreferences prefs = StoreFixture::setUpPrefs();
    prefs.cadence = SignalCadence::lively;
    prefs.selectedPaletteID = "custom";
    prefs.customColors = {"#FF7A00", "#8A2BE2", "#00C2A8"};
    return prefs;
}

// The studio window over `prefs`, on one room, shot as <shot>.png.
struct RoomShot {
    RoomShot(const ProPreferences& prefs, Room::Kind room, const char* shot) : store(prefs) {
        loaded = scene.load(kRoot);
        if (!loaded) return;
        frameOf(scene)->switchRoom(room);
        // The new room eases in; the picture is the room once it is fully shown.
        if (QQuickItem* stack = scene.find(QStringLiteral("roomStack")))
            test::waitUntil([&] { return stack->opacity() >= 1.0; });
        image = scene.shoot(QString::fromLatin1(shot));
    }
    UiStore store;
    QmlScene scene{QSize(880, 620)};
    bool loaded = false;
    QImage image;
};

TEST(StudioCardsScreenshot, CadenceRoom) {
    RoomShot shot(setUpUser(), Room::Cadence, "cards-cadence-room");
    ASSERT_TRUE(shot.loaded);
    QmlScene& scene = shot.scene;
    const QImage& image = shot.image;
    ASSERT_EQ(image.size(), QSize(880, 620));
    QQuickItem* lively = scene.find(QStringLiteral("cadenceCard_lively"));
    ASSERT_NE(lively, nullptr);
    // The selected card's check mark is drawn in the accent colour.
    const QPoint check = centreOf(scene, QStringLiteral("cadenceCheck"), {}, lively);
    ASSERT_GE(check.x(), 0);
    bool sky = false;
    for (int dx = -3; dx <= 3 && !sky; ++dx)
        for (int dy = -3; dy <= 3 && !sky; ++dy) sky = sameColour(image.pixelColor(check + QPoint(dx, dy)), kSky, 30);
    EXPECT_TRUE(sky) << "the selected cadence's check";
}

TEST(StudioCardsScreenshot, EventsRoom) {
    // The approval rule holds on the window: its card carries the note under the hold switch.
    ProPreferences prefs = setUpUser();
    prefs.activeSurfaces.insert(AuraSurface::window);
    prefs.eventRules["approval"].surfaces = {AuraSurface::bezel, AuraSurface::window};
    prefs.eventRules["approval"].holdUntilFocused = true;
    RoomShot shot(prefs, Room::Events, "cards-events-room");
    ASSERT_TRUE(shot.loaded);
    QmlScene& scene = shot.scene;
    const QImage& image = shot.image;
    ASSERT_EQ(image.size(), QSize(880, 620));
    // The done rule's switch is on: its track is the accent colour, left of the knob.
    QQuickItem* toggle = scene.find(QStringLiteral("ruleEnabledSwitch"));
    ASSERT_NE(toggle, nullptr);
    const QPoint track = toggle->mapToScene(QPointF(5, toggle->height() / 2)).toPoint();
    EXPECT_TRUE(sameColour(image.pixelColor(track), kSky, 6)) << image.pixelColor(track).name().toStdString();
    QQuickItem* note = scene.find(QStringLiteral("ruleHoldNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_GT(note->height(), 0);
}

TEST(StudioCardsScreenshot, PalettesRoomWithTheUsersColours) {
    RoomShot shot(setUpUser(), Room::Palettes, "cards-palettes-room");
    ASSERT_TRUE(shot.loaded);
    QmlScene& scene = shot.scene;
    const QImage& image = shot.image;
    ASSERT_EQ(image.size(), QSize(880, 620));
    // The editor is open on the custom palette; the first well shows the first colour exactly.
    const QPoint well = centreOf(scene, QStringLiteral("colorWell"));
    ASSERT_GE(well.x(), 0);
    if (well.y() < 620) {
        EXPECT_TRUE(sameColour(image.pixelColor(well), QColor(0xFF, 0x7A, 0x00), 2))
            << image.pixelColor(well).name().toStdString();
    }

    // Scrolled to the end: the icon finish row shows each finish's own image, not the missing-image placeholder.
    QQuickItem* stack = scene.find(QStringLiteral("roomStack"));
    ASSERT_NE(stack, nullptr);
    QQuickItem* flickable = stack->parentItem() ? stack->parentItem()->parentItem() : nullptr;
    ASSERT_NE(flickable, nullptr);
    const qreal end = flickable->property("contentHeight").toReal() - flickable->height();
    ASSERT_GT(end, 0);
    flickable->setProperty("contentY", end);
    const QImage finishes = scene.shoot(QStringLiteral("cards-palettes-room-finishes"));
    for (const char* finish : {"hermesGlass", "titaniumHermes", "titaniumGold", "antigravityGlass", "claudeGlass"}) {
        QQuickItem* card = scene.find(QStringLiteral("iconFinish_") + QString::fromLatin1(finish));
        ASSERT_NE(card, nullptr) << finish;
        QQuickItem* placeholder = findUnder(card, QStringLiteral("iconFinishPlaceholder"));
        ASSERT_NE(placeholder, nullptr) << finish;
        EXPECT_FALSE(placeholder->isVisible()) << finish << ": the image did not load";
    }
    EXPECT_EQ(finishes.size(), QSize(880, 620));
}

TEST(StudioCardsScreenshot, SetupChecklist) {
    ProPreferences prefs = setUpUser();
    prefs.hasConfiguredCadence = false;
    RoomShot shot(prefs, Room::Surfaces, "cards-setup-checklist");
    ASSERT_TRUE(shot.loaded);
    QmlScene& scene = shot.scene;
    const QImage& image = shot.image;
    ASSERT_EQ(image.size(), QSize(880, 620));
    QQuickItem* checklist = scene.find(QStringLiteral("setupChecklist"));
    ASSERT_NE(checklist, nullptr);
    EXPECT_TRUE(checklist->isVisible());
    // The surfaces step is done: its check mark is green at 0.72 over the card; the agents step is not: its
    // symbol is the accent colour.
    QQuickItem* agents = scene.find(QStringLiteral("checklistStep_agents"));
    ASSERT_NE(agents, nullptr);
    bool sky = false;
    for (int x = 9; x < 22 && !sky; ++x)
        for (int y = 4; y < int(agents->height()) - 4 && !sky; ++y)
            sky = sameColour(image.pixelColor(agents->mapToScene(QPointF(x, y)).toPoint()), kSky, 30);
    EXPECT_TRUE(sky) << "the unfinished step's symbol in the accent colour";
}

} // namespace
} // namespace vo::test
