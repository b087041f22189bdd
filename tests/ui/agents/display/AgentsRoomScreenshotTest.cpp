// The agents room on a real X11 desktop: no tool, tools detected, connected and live, a custom harness, each
// popover and the add sheet. Saved under build/screenshots/ and checked by pixels where a colour is fixed.
#include "app/ui/agents/AgentActions.h"
#include "app/ui/agents/QuickFolderPanel.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/support/FakeAgentBridge.h"
#include "tests/ui/support/QmlScene.h"
#include "tests/ui/support/UiStore.h"

#include <QDir>
#include <QMetaObject>
#include <QQmlProperty>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

// Qt's build tooling generates this registration function for the VivadOzuv.Agents module and no
// header offers it, so it is declared by hand, outside any namespace, for start() to take its
// address.
void qml_register_types_VivadOzuv_Agents();

namespace vo::test {
namespace {

// The backdrop comes first so that it is painted beneath the room. The room gets 24 units of
// margin on both sides (880 wide leaves 832), and its objectName is where the tests start looking
// for popovers and sheets.
const QByteArray kRoom = R"(
import QtQuick
import VivadOzuv.Kit
import VivadOzuv.Agents
Item {
    StudioBackdrop { anchors.fill: parent }
    AgentsRoomBody { objectName: "room"; x: 24; y: 20; width: parent.width - 48 }
}
)";

// Whether some pixel of the rectangle is within `tolerance` of the colour.
bool hasColour(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 12) {
    // QRect's bottom() and right() are the last row and column inside it, hence <=. Points off the
    // image are skipped, and an empty rectangle gives false.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y) && sameColour(image.pixelColor(x, y), colour, tolerance)) return true;
    return false;
}

// An item by objectName anywhere under `root` in the visual tree (delegates are not QObject children).
QQuickItem* findItem(QQuickItem* root, const QString& name) {
    // A null root is allowed so that a search inside a card that was not found also ends in null.
    if (!root) return nullptr;
    // The root itself is tested before its children, depth first, so the first match in child
    // order wins when a name occurs more than once.
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name)) return found;
    return nullptr;
}

// The item must not be null. Its scene position is used directly as image pixels: the corner is
// rounded and the size cut down to whole units.
QRect areaOf(QQuickItem* item) {
    const QPointF topLeft = item->mapToScene(QPointF(0, 0));
    return QRect(topLeft.toPoint(), QSize(int(item->width()), int(item->height())));
}

class AgentsRoomScreens : public ::testing::Test {
protected:
    // Preferences have to be complete before this call, because the store is built from them here.
    // It returns void because ASSERT_TRUE needs that; a failed assertion leaves this helper, not
    // the calling test.
    void start(const ProPreferences& prefs) {
        // The function is only named, never called: code in a static library is linked in when
        // something refers to it, and the room's QML import depends on this registration.
        static void (*const keep[])() = {&qml_register_types_VivadOzuv_Agents};
        (void)keep;
        store = std::make_unique<UiStore>(prefs);
        scene = std::make_unique<QmlScene>(QSize(880, 1180));
        ASSERT_TRUE(scene->load(kRoom));
    }
    QQuickItem* find(const QString& name) const { return findItem(scene->root(), name); }
    // Cards repeat inner names such as "swatch" and "status", so a search over the whole room
    // would return the first card's item.
    QQuickItem* inCard(const QString& card, const QString& name) const { return findItem(find(card), name); }

    // Declared before the scene, so it is destroyed after it and outlives the QML items.
    std::unique_ptr<UiStore> store;
    std::unique_ptr<QmlScene> scene;
    FakeAgentBridge& bridge() { return store->agentBridge; }
};

// A plain function, not gtest's SetUp() hook. Each test takes its own copy and may change it
// before the store is built.
ProPreferences setUp() {
    ProPreferences p = StoreFixture::setUpPrefs();
    return p;
}

TEST_F(AgentsRoomScreens, NoToolDetected) {
    start(setUp());
    const QImage image = scene->shoot(QStringLiteral("agents-room-empty"));
    EXPECT_FALSE(find(QStringLiteral("connectAll"))->isVisible());
    // The first card's Connect button is the sky primary.
    QQuickItem* primary = inCard(QStringLiteral("agentCard_antigravity"), QStringLiteral("primary"));
    ASSERT_TRUE(primary);
    // One matching pixel is enough. The tolerance is 40 instead of the default 12.
    EXPECT_TRUE(hasColour(image, areaOf(primary), QColor(0x38, 0xBD, 0xF8), 40));
}

TEST_F(AgentsRoomScreens, ToolsDetectedConnectedAndLive) {
    ProPreferences p = setUp();
    // Claude is both connected and verified, while codex is connected but unverified and carries
    // two warnings; the status colours checked below follow from that difference.
    p.connectedAgentIDs = {"claude", "codex"};
    p.verifiedAgentIDs = {"claude"};
    p.pendingRestartAgentIDs = {"codex"};
    p.legacyCLIWarningAgentIDs = {"codex"};
    p.wiredViaAskAgentIDs = {"gemini"};
    CustomAgent bot;
    bot.id = "my-bot";
    bot.displayName = "My Bot";
    bot.paletteID = "custom";
    bot.customColors = {"#F472B6", "#FDE68A"};
    bot.symbolName = "bolt";
    bot.promptCopied = true;
    p.customAgents = {bot};
    start(p);
    // The bridge belongs to the store, so it can be filled only after start(). The hooks fake gets
    // the same set, and the refresh must come after both assignments and before the shot.
    bridge().installed = {StudioAgent::hermes, StudioAgent::claude, StudioAgent::codex, StudioAgent::opencode};
    store->hooks.detected = bridge().installed;
    store->agentActions->refreshDetectedAgents();
    const QImage image = scene->shoot(QStringLiteral("agents-room-connected"));
    EXPECT_TRUE(find(QStringLiteral("connectAll"))->isVisible());
    // Claude Code is live: its status word and dot are green.
    QQuickItem* status = inCard(QStringLiteral("agentCard_claude"), QStringLiteral("status"));
    ASSERT_TRUE(status);
    EXPECT_TRUE(hasColour(image, areaOf(status), QColor(0x34, 0xD3, 0x99), 30));
    // Codex is wired: its badge is sky, with the amber banners below.
    QQuickItem* codex = inCard(QStringLiteral("agentCard_codex"), QStringLiteral("status"));
    EXPECT_TRUE(hasColour(image, areaOf(codex), QColor(0x38, 0xBD, 0xF8), 30));
    // Checks that the card exists, not that it is visible; its name is "customCard_" followed by
    // the agent's id.
    EXPECT_TRUE(find(QStringLiteral("customCard_my-bot")));
}

TEST_F(AgentsRoomScreens, PopoversAndTheSheet) {
    ProPreferences p = setUp();
    CustomAgent bot;
    bot.id = "my-bot";
    bot.displayName = "My Bot";
    p.customAgents = {bot};
    start(p);

    QQuickItem* swatch = inCard(QStringLiteral("agentCard_claude"), QStringLiteral("swatch"));
    ASSERT_TRUE(swatch);
    // Emits the signal by name, which runs the QML handler without moving a real pointer.
    QMetaObject::invokeMethod(swatch, "clicked");
    scene->shoot(QStringLiteral("agents-color-popover"));
    // A popover is not among the card's visual children, so it is looked up in the QObject tree
    // instead of with findItem().
    QObject* popover = find(QStringLiteral("agentCard_claude"))->findChild<QObject*>(QStringLiteral("colorPopover"));
    ASSERT_TRUE(popover);
    // Closed so that it does not cover the next shots.
    QMetaObject::invokeMethod(popover, "close");

    QQuickItem* customSwatch = inCard(QStringLiteral("customCard_my-bot"), QStringLiteral("swatch"));
    if (customSwatch) {
        QMetaObject::invokeMethod(customSwatch, "clicked");
        scene->shoot(QStringLiteral("agents-appearance-popover"));
        QObject* appearance =
            find(QStringLiteral("customCard_my-bot"))->findChild<QObject*>(QStringLiteral("appearance"));
        if (appearance) QMetaObject::invokeMethod(appearance, "close");
    }

    QMetaObject::invokeMethod(find(QStringLiteral("addAgent")), "clicked");
    const QImage sheet = scene->shoot(QStringLiteral("agents-add-sheet"));
    QObject* sheetItem = find(QStringLiteral("room"))->findChild<QObject*>(QStringLiteral("addSheet"));
    ASSERT_TRUE(sheetItem);
    // Read by name because the sheet's type is known only to QML; a missing property would read as
    // false and fail here.
    EXPECT_TRUE(QQmlProperty::read(sheetItem, QStringLiteral("opened")).toBool());
    Q_UNUSED(sheet);
}

// The colour dialog of a colour well in an agent's "Glow color" popover: centred over the window, in the studio's
// dark popover fill, and drawn above the popover it was opened from.
TEST_F(AgentsRoomScreens, ColorDialogOverThePopover) {
    store = std::make_unique<UiStore>(setUp());
    // Built without start() because the window is shorter here: 880 by 620 puts its centre at
    // (440, 310), which the position checks below use.
    scene = std::make_unique<QmlScene>(QSize(880, 620));
    ASSERT_TRUE(scene->load(kRoom));
    QQuickItem* swatch = inCard(QStringLiteral("agentCard_claude"), QStringLiteral("swatch"));
    ASSERT_TRUE(swatch);
    QMetaObject::invokeMethod(swatch, "clicked");
    scene->shoot(QStringLiteral("agents-color-popover-small"));
    // Popovers are drawn in the window's overlay, outside the loaded root, so the search begins at
    // the window's content item.
    QQuickItem* content = scene->view().contentItem();
    QQuickItem* popoverFill = nullptr;
    QQuickItem* well = nullptr;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        // Hidden items are passed over, and the first match is kept. An item without a "help"
        // property reads as an empty string and does not match.
        if (!well && item->isVisible() &&
            QQmlProperty::read(item, QStringLiteral("help")).toString() == QLatin1String("First glow color"))
            well = item;
        for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(content);
    ASSERT_TRUE(well) << "no first colour well in the popover";
    // Climbs from the well and looks at the siblings on each level, since a popover's background
    // lies beside its content, not above it. Only the start of the class name is compared because
    // QML adds a suffix to it.
    for (QQuickItem* up = well; up && !popoverFill; up = up->parentItem())
        for (QQuickItem* sibling : up->childItems())
            if (sibling != well && QByteArray(sibling->metaObject()->className()).startsWith("PopoverBackground"))
                popoverFill = sibling;
    QMetaObject::invokeMethod(well, "clicked");
    QQuickItem* dialog = nullptr;
    // Waits for the fade-in to end; a half-transparent dialog would mix its fill with what lies
    // beneath and spoil the colour check.
    ASSERT_TRUE(waitUntil([&] {
        dialog = findItem(content, QStringLiteral("colorDialogBackground"));
        return dialog && dialog->isVisible() && dialog->parentItem()->opacity() > 0.99;
    }));
    const QImage image = scene->shoot(QStringLiteral("agents-color-dialog"));

    const QRectF area = dialog->mapRectToScene(dialog->boundingRect());
    EXPECT_NEAR(area.center().x(), 440, 2);
    EXPECT_NEAR(area.center().y(), 310, 2);
    EXPECT_TRUE(sameColour(image.pixelColor(area.toRect().topLeft() + QPoint(6, 6)), QColor(7, 8, 11), 4))
        << image.pixelColor(area.toRect().topLeft() + QPoint(6, 6)).name().toStdString();
    ASSERT_TRUE(popoverFill);
    const QRectF both = area.intersected(popoverFill->mapRectToScene(popoverFill->boundingRect()));
    // Without an overlap, the question of which one is on top would prove nothing.
    ASSERT_FALSE(both.isEmpty());
    QQuickItem* top = scene->drawnOnTop(both.center());
    ASSERT_TRUE(top);
    // The background's parent holds the whole dialog, so its content counts as well as its fill.
    EXPECT_TRUE(dialog->parentItem()->isAncestorOf(top)) << top->metaObject()->className();
}

// The folder picker as Hermes' connect shows it: the tools' hidden folders listed, the explanation and the
// allowlist choice in the studio's own look.
TEST_F(AgentsRoomScreens, FolderPicker) {
    start(setUp());
    QTemporaryDir home;
    for (const char* name : {".claude", ".codex", ".gemini", ".hermes", "Documents", "Projects"})
        QDir(home.path()).mkpath(QString::fromLatin1(name));
    FolderPanelRequest request;
    request.title = "Connect Hermes";
    request.message = "Choose the ~/.hermes folder. Vivad Ozuv saves a backup before making any changes.";
    request.prompt = "Allow & Connect";
    request.startFolder = home.path().toStdString();
    request.checkboxTitle = "Also approve Vivad Ozuv in shell-hooks-allowlist.json (for gateway sessions)";
    request.checkboxOn = true;
    bool answered = false;
    // The call returns before there is an answer; the callback keeps a reference to the local
    // flag, so it has to run before the test ends.
    store->folderPanel.choose(request, [&](std::optional<FolderPanelChoice>) { answered = true; });

    QObject* host = find(QStringLiteral("room"))->findChild<QObject*>(QStringLiteral("folderRequestHost"));
    ASSERT_TRUE(host);
    auto* picker = qvariant_cast<QObject*>(QQmlProperty::read(host, QStringLiteral("dialog")));
    ASSERT_TRUE(picker);
    auto* content = qvariant_cast<QQuickItem*>(QQmlProperty::read(picker, QStringLiteral("contentItem")));
    ASSERT_TRUE(content);
    QQuickItem* list = findItem(content, QStringLiteral("folderList"));
    ASSERT_TRUE(list);
    // The listing arrives through the event loop. Six means the four dot folders are counted along
    // with the two ordinary ones.
    QTRY_COMPARE_WITH_TIMEOUT(QQmlProperty::read(list, QStringLiteral("count")).toInt(), 6, vo::test::kEventWaitMs);
    // One folder highlighted, as after a click.
    QMetaObject::invokeMethod(picker, "choose", Q_ARG(QVariant, 3));
    const QImage image = scene->shoot(QStringLiteral("agents-folder-picker"));

    // The picker's card is the popovers' opaque fill; its accept button the sky primary.
    const QRect card = areaOf(qvariant_cast<QQuickItem*>(QQmlProperty::read(picker, QStringLiteral("background"))));
    // Four pixels are trimmed from each side to keep the border out of a check with a tolerance of
    // only 3.
    EXPECT_TRUE(hasColour(image, card.adjusted(4, 4, -4, -4), QColor(7, 8, 11), 3));
    EXPECT_TRUE(
        hasColour(image, areaOf(findItem(content, QStringLiteral("folderAccept"))), QColor(0x38, 0xBD, 0xF8), 40));
    EXPECT_TRUE(findItem(content, QStringLiteral("folderChoice"))->isVisible());
    // Highlighting a folder must not answer the request; only the rejection below does.
    EXPECT_FALSE(answered);
    QMetaObject::invokeMethod(picker, "reject");
    QTRY_VERIFY_WITH_TIMEOUT(answered, vo::test::kEventWaitMs);
}

} // namespace
} // namespace vo::test
