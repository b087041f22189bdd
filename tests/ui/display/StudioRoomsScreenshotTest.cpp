// Each room of the studio window in its frame, and the iPhone room in three states, at the window's default size on
// a real X11 desktop; colours the design fixes are read back by pixels.
#include "app/ui/store/StoreSingleton.h"
#include "app/ui/studio/StudioFrame.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/support/QmlScene.h"
#include "tests/ui/support/UiStore.h"

#include <QCoreApplication>
#include <QQmlProperty>

#include <gtest/gtest.h>

#include <utility>

namespace vo::test {
namespace {

// A set-up user's store with the phone companion offered, installed as QML's `Store`.
class CompanionStore final : public StoreFixture {
public:
    explicit CompanionStore(ProPreferences prefs) {
        info.companionEnabled = true;
        initialPrefs = std::move(prefs);
        makeStore();
        StoreSingleton::setInstance(store.get());
        agentActions = std::make_unique<AgentActions>(*store, agentBridge, &folderPanel);
        AgentActions::setInstance(agentActions.get());
    }
    ~CompanionStore() override { StoreSingleton::setInstance(nullptr); }
    void TestBody() override {}

    FakeAgentBridge agentBridge;
    QuickFolderPanel folderPanel;
    std::unique_ptr<AgentActions> agentActions;
};

const QUrl kRoot(QStringLiteral("qrc:/qt-project.org/imports/VivadOzuv/Studio/StudioRoot.qml"));

StudioFrame* frameOf(QmlScene& scene) {
    return qvariant_cast<StudioFrame*>(QQmlProperty::read(scene.root(), QStringLiteral("frame")));
}

// The header's title sits in the room area at the left; the selected rail row has the sky marker at x = 10.
void expectFrameDrawn(const QImage& image) {
    ASSERT_EQ(image.size(), QSize(880, 620));
    bool marker = false;
    for (int y = 90; y < 360 && !marker; ++y)
        marker = sameColour(image.pixelColor(11, y), QColor(0x38, 0xBD, 0xF8), 24);
    EXPECT_TRUE(marker) << "the selected room's sky marker in the rail";
}

TEST(StudioRoomsScreenshot, EachRoomInItsFrame) {
    ProPreferences prefs = StoreFixture::setUpPrefs();
    prefs.pairingIntent = PairingIntent::never;
    CompanionStore store(prefs);
    QmlScene scene(QSize(880, 620));
    ASSERT_TRUE(scene.load(kRoot));
    StudioFrame* frame = frameOf(scene);
    ASSERT_NE(frame, nullptr);
    const std::pair<Room::Kind, const char*> rooms[] = {{Room::Surfaces, "surfaces"}, {Room::Cadence, "cadence"},
                                                        {Room::Events, "events"},     {Room::Palettes, "palettes"},
                                                        {Room::Agents, "agents"},     {Room::IPhone, "iphone"}};
    QQuickItem* stack = scene.find(QStringLiteral("roomStack"));
    ASSERT_NE(stack, nullptr);
    for (const auto& [room, name] : rooms) {
        frame->switchRoom(room);
        // Each room eases in; it is shot once it is fully there.
        ASSERT_TRUE(waitUntil([&] { return stack->opacity() == 1.0; })) << name;
        const QImage image = scene.shoot(QStringLiteral("room-") + QString::fromLatin1(name));
        expectFrameDrawn(image);
    }
}

TEST(StudioRoomsScreenshot, PhoneRoomWithoutPhoneFoundAndPaired) {
    ProPreferences prefs = StoreFixture::setUpPrefs();
    CompanionStore store(prefs);
    QmlScene scene(QSize(880, 620));
    ASSERT_TRUE(scene.load(kRoot));
    StudioFrame* frame = frameOf(scene);
    ASSERT_NE(frame, nullptr);
    frame->switchRoom(Room::IPhone);
    scene.shoot(QStringLiteral("iphone-no-phone"));

    store.store->setMirrorToPhone(true);
    store.companion.discovered = {"Alpha"};
    QMetaObject::invokeMethod(scene.root()->findChild<QObject*>(QStringLiteral("iphoneRoom")), "refresh");
    scene.shoot(QStringLiteral("iphone-phone-found"));

    PairedPhone desk;
    desk.id = "desk";
    desk.name = "Desk iPhone";
    desk.rttMs = 23;
    store.companion.paired = {desk};
    store.companion.discovered = {"Desk iPhone"};
    QMetaObject::invokeMethod(scene.root()->findChild<QObject*>(QStringLiteral("iphoneRoom")), "refresh");
    const QImage paired = scene.shoot(QStringLiteral("iphone-paired"));
    expectFrameDrawn(paired);
}

} // namespace
} // namespace vo::test
