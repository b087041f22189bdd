// The studio window's host: the menu bar's items following the state, the window opening before its content and Tab
// reaching that content, the frame kept across launches (closing, quitting, moving), Escape, the dialogs and the
// dark appearance.
#include "app/core/AppDelegate.h"
#include "app/ui/kit/Theme.h"
#include "app/ui/studio/DarkAppearance.h"
#include "app/ui/studio/StudioWindowHost.h"
#include "platform/fakes/FakeTaskScheduler.h"
#include "tests/core/FakeDelegateStore.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/support/StudioHostRig.h"
#include "tests/ui/support/UiStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace vo {

namespace {

using Studio = test::StudioHostRig;

QMessageBox* openMessageBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

} // namespace

TEST(StudioWindowHost, MenuItemsFollowTheStateWithoutTheMenuBeingOpened) {
    Studio studio;
    studio.store.state = MenuState{false, false, true};
    studio.host->refreshMenuItems();
    QAction* testGlow = studio.item("Test Glow");
    ASSERT_TRUE(testGlow);
    EXPECT_FALSE(testGlow->isEnabled());
    // A surface turned on: the shortcut works at once.
    studio.store.state.hasActiveSurfaces = true;
    studio.host->refreshMenuItems();
    EXPECT_TRUE(testGlow->isEnabled());
    // Pausing renames the item.
    ASSERT_TRUE(studio.item(kPauseTitle));
    studio.store.state.isEnabled = false;
    studio.host->refreshMenuItems();
    EXPECT_FALSE(studio.item(kPauseTitle));
    EXPECT_TRUE(studio.item(kResumeTitle));
    // The shortcut reaches the store only while enabled.
    studio.store.calls.clear();
    testGlow->trigger();
    EXPECT_EQ(std::count(studio.store.calls.begin(), studio.store.calls.end(), "testGlow"), 1);
}

TEST(StudioWindowHost, TheFrameIsKeptOnQuitAndRestoredAtTheNextLaunch) {
    Studio studio;
    StudioWindow* window = studio.host->window();
    ASSERT_TRUE(window);
    // A frame of the user's own that fits the screen (one that does not is fitted to it, see WindowFit).
    const QRect area = window->screen()->availableGeometry();
    window->setGeometry(QRect(area.topLeft() + QPoint(0, 20), QSize(area.width(), area.height() - 20)));
    const QRect frame = window->geometry();
    // Quitting with the window open (a menu's Quit, SIGTERM, SIGHUP) runs the termination sequence.
    studio.delegate->willTerminate();
    EXPECT_FALSE(studio.savedFrame().isEmpty());
    studio.close();

    studio.open();
    ASSERT_TRUE(studio.host->window());
    EXPECT_EQ(studio.host->window()->geometry().size(), frame.size());
    EXPECT_EQ(studio.host->window()->geometry().topLeft(), frame.topLeft());
}

TEST(StudioWindowHost, TheScenesScreenPlaceFollowsTheContentBelowTheMenuBar) {
    Studio studio;
    StudioWindow* window = studio.host->window();
    ASSERT_TRUE(window);
    auto* content = qobject_cast<QQuickWidget*>(window->centralWidget());
    ASSERT_TRUE(content && content->quickWindow());
    // Screen readers and magnifiers read a control's place through the scene window: it must sit where the
    // content is drawn, below the menu bar, and follow the window when it moves.
    auto placed = [&] { return content->quickWindow()->position() == content->mapToGlobal(QPoint(0, 0)); };
    ASSERT_TRUE(test::waitUntil(placed));
    EXPECT_GT(content->mapTo(window, QPoint(0, 0)).y(), 0);
    window->move(window->pos() + QPoint(37, 23));
    EXPECT_TRUE(test::waitUntil(placed));
    window->menuBar()->setFixedHeight(window->menuBar()->height() + 9);
    EXPECT_TRUE(test::waitUntil(placed));
}

TEST(StudioWindowHost, TheWindowComesFirstThenTheStudioWithItsRoomThenTheOtherRooms) {
    Studio studio;
    // The process's first opening reads the studio's code in the background as the window comes on screen, a later
    // one once the window has painted: both come in the same steps.
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "a later opening" : "the first opening");
        if (later) {
            studio.close();
            studio.open();
        }
        auto* content = qobject_cast<QQuickWidget*>(studio.host->window()->centralWidget());
        ASSERT_TRUE(content && content->rootObject());
        // Opening shows the window at once, before the studio's controls are made...
        QObject* scene = content->rootObject();
        auto studioRoot = [&] { return scene->property("studio").value<QObject*>(); };
        EXPECT_EQ(studioRoot(), nullptr);
        // ...which follow its first frame together with the room on screen, whole: a room made a step later would
        // cost another frame and ease in over several more before the studio's picture is complete.
        ASSERT_TRUE(test::waitUntil([&] { return studioRoot() != nullptr; }, 30000));
        EXPECT_TRUE(studioRoot()->findChild<QQuickItem*>(QStringLiteral("studioMainRow")));
        auto* rooms = studioRoot()->findChild<QQuickItem*>(QStringLiteral("roomStack"));
        ASSERT_TRUE(rooms);
        EXPECT_GT(rooms->implicitHeight(), 0);
        EXPECT_EQ(rooms->opacity(), 1.0);
        EXPECT_TRUE(studioRoot()->findChild<QQuickItem*>(QStringLiteral("surfacesRoom")));
        // The rooms not on screen are built in the background once that picture has been drawn.
        EXPECT_TRUE(test::waitUntil([&] { return studioRoot()->property("preloadRooms").toBool(); }, 30000));
        EXPECT_TRUE(test::waitUntil(
            [&] { return studioRoot()->findChild<QQuickItem*>(QStringLiteral("iphoneRoom")) != nullptr; }, 30000));
    }
}

TEST(StudioWindowHost, TabReachesTheStudiosControlsInTheWindow) {
    Studio studio;
    auto* content = qobject_cast<QQuickWidget*>(studio.host->window()->centralWidget());
    ASSERT_TRUE(content && content->rootObject());
    QObject* scene = content->rootObject();
    ASSERT_TRUE(test::waitUntil([&] { return scene->property("studio").value<QObject*>() != nullptr; }, 30000));
    auto* root = scene->property("studio").value<QQuickItem*>();
    studio.host->window()->activateWindow();
    content->setFocus();
    QTest::keyClick(content, Qt::Key_Tab);
    QQuickItem* focused = content->quickWindow()->activeFocusItem();
    ASSERT_TRUE(focused);
    EXPECT_TRUE(root->isAncestorOf(focused)) << focused->metaObject()->className();
}

// The keyboard's focus shows from the very first Tab after the window opens, and on every Tab after it.
TEST(StudioWindowHost, EveryTabFromTheFirstShowsTheFocusRing) {
    Studio studio;
    StudioWindow* window = studio.host->window();
    auto* content = qobject_cast<QQuickWidget*>(window->centralWidget());
    ASSERT_TRUE(content && content->rootObject());
    // The scene holds the keyboard before the window is active: else the first Tab only moves the widget focus
    // into the scene, and the item that then takes focus shows no ring.
    EXPECT_EQ(window->focusWidget(), content);
    QObject* scene = content->rootObject();
    ASSERT_TRUE(test::waitUntil([&] { return scene->property("studio").value<QObject*>() != nullptr; }, 30000));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto ringShows = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems())
            if (child->objectName() == QLatin1String("focusRing")) return child->isVisible();
        return false;
    };
    for (int press = 1; press <= 3; ++press) {
        // As the keyboard delivers it: to whichever widget has the focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(target, Qt::Key_Tab);
        QQuickItem* focused = content->quickWindow()->activeFocusItem();
        ASSERT_TRUE(focused) << "press " << press;
        EXPECT_TRUE(ringShows(focused)) << "press " << press << ": " << focused->metaObject()->className();
    }
}

TEST(StudioWindowHost, MovesAndResizesAreSavedOnceTheBurstIsOver) {
    Studio studio;
    StudioWindow* window = studio.host->window();
    ASSERT_TRUE(window);
    // The opening places the window and its content then loads in steps, and either can move or resize it: the
    // burst starts once the studio and its room are made and the window's frame since then is saved.
    QObject* scene = qobject_cast<QQuickWidget*>(window->centralWidget())->rootObject();
    ASSERT_TRUE(scene);
    auto rooms = [&]() -> QQuickItem* {
        auto* root = scene->property("studio").value<QObject*>();
        return root ? root->findChild<QQuickItem*>(QStringLiteral("roomStack")) : nullptr;
    };
    ASSERT_TRUE(test::waitUntil([&] { return rooms() && rooms()->implicitHeight() > 0; }));
    const auto savedSize = [&] {
        QWidget probe;
        const QByteArray saved = studio.savedFrame();
        return !saved.isEmpty() && probe.restoreGeometry(saved) ? probe.geometry().size() : QSize();
    };
    ASSERT_TRUE(test::waitUntil([&] { return savedSize() == window->geometry().size(); }));
    // Forgotten, so that only a save after the burst can bring a frame back.
    studio.settings->remove(QString::fromLatin1(StudioWindowHost::kFrameKey));
    studio.settings->sync();
    ASSERT_TRUE(studio.savedFrame().isEmpty());

    for (int i = 0; i < 10; ++i) window->setGeometry(20 + i, 20 + i, 860 + i, 600);
    // Saved without a close or a quit: a process killed now still leaves the last frame for the next launch.
    EXPECT_TRUE(test::waitUntil([&] { return savedSize() == window->geometry().size(); }))
        << "window " << window->geometry().width() << "x" << window->geometry().height() << ", saved "
        << savedSize().width() << "x" << savedSize().height();
    EXPECT_EQ(window->geometry().size(), QSize(869, 600));
}

TEST(StudioWindowHost, EscapeEndsAHeldGlowAndOtherwiseDoesNothing) {
    Studio studio;
    StudioWindow* window = studio.host->window();
    ASSERT_TRUE(window);
    studio.store.calls.clear();
    studio.store.state.isHoldingSignal = true;
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(studio.store.calls, std::vector<std::string>{"dismissHold"});
    studio.store.calls.clear();
    studio.store.state.isHoldingSignal = false;
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(studio.store.calls.empty());
}

TEST(StudioWindowHost, ResetAndAboutDialogsSayTheirTextsAndAnswer) {
    Studio studio;
    std::optional<bool> answer;
    studio.host->confirmReset([&](bool reset) { answer = reset; });
    QMessageBox* box = openMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QString::fromUtf8(kResetMessage));
    EXPECT_EQ(box->informativeText(), QString::fromUtf8(kResetInformative));
    QStringList buttons;
    QAbstractButton* reset = nullptr;
    for (QAbstractButton* b : box->buttons()) {
        buttons << b->text();
        if (b->text() == "Reset") reset = b;
    }
    EXPECT_EQ(buttons.size(), 2);
    EXPECT_TRUE(buttons.contains("Cancel"));
    ASSERT_TRUE(reset);
    reset->click();
    EXPECT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, true);

    // The application's icon fills the About box's icon place.
    QPixmap mark(32, 32);
    mark.fill(Qt::cyan);
    const QIcon before = QGuiApplication::windowIcon();
    QGuiApplication::setWindowIcon(QIcon(mark));
    studio.host->showAbout();
    QMessageBox* about = openMessageBox();
    ASSERT_TRUE(about);
    EXPECT_EQ(about->windowTitle(), "About Vivad Ozuv");
    EXPECT_TRUE(about->text().contains(kAboutApplicationName));
    EXPECT_TRUE(about->informativeText().contains("A quiet signal for deep work."));
    EXPECT_FALSE(about->iconPixmap().isNull());
    EXPECT_TRUE(about->button(QMessageBox::Ok)->icon().isNull()) << "no desktop icon on the studio's button";
    about->close();
    QGuiApplication::setWindowIcon(before);
}

TEST(StudioWindowHost, TheApplicationsWindowsAndDialogsAreDark) {
    const QPalette before = QApplication::palette();
    const QFont fontBefore = QApplication::font();
    applyDarkAppearance(*qApp);
    Studio studio;
    auto lightness = [](const QWidget& w, QPalette::ColorRole role) { return w.palette().color(role).lightness(); };
    EXPECT_LT(lightness(*studio.host->window(), QPalette::Window), 60);
    EXPECT_GT(lightness(*studio.host->window(), QPalette::WindowText), 200);
    EXPECT_LT(lightness(*studio.host->window()->menuBar(), QPalette::Window), 60);
    studio.host->confirmReset([](bool) {});
    QMessageBox* box = openMessageBox();
    ASSERT_TRUE(box);
    EXPECT_LT(lightness(*box, QPalette::Window), 60);
    EXPECT_GT(lightness(*box, QPalette::WindowText), 200);
    // Dialogs, the menu bar and its menus speak in the studio's type, and the menus highlight as the studio's own
    // menus do (a faint veil over their fill), not in the desktop's accent.
    const Theme theme;
    EXPECT_EQ(box->font().family(), theme.fontFamily);
    box->close();
    QMenuBar* bar = studio.host->window()->menuBar();
    EXPECT_EQ(bar->font().family(), theme.fontFamily);
    ASSERT_FALSE(bar->actions().isEmpty());
    QMenu* menu = bar->actions().first()->menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->font().family(), theme.fontFamily);
    EXPECT_EQ(menu->palette().color(QPalette::Window), theme.menuFill);
    const QColor highlight = menu->palette().color(QPalette::Highlight);
    EXPECT_GT(highlight.lightness(), theme.menuFill.lightness());
    EXPECT_LT(highlight.lightness(), 60);
    EXPECT_GE(Theme::contrastRatio(menu->palette().color(QPalette::HighlightedText), highlight), 4.5);
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    QApplication::setPalette(before);
    for (const char* widgetClass : {"QMenuBar", "QMenu", "QMessageBox"}) {
        QApplication::setFont(fontBefore, widgetClass);
        QApplication::setPalette(before, widgetClass);
    }
}

} // namespace vo
