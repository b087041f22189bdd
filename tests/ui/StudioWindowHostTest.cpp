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
#include <QSettings>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace vo {

namespace {

// A host over a recording store and a delegate, with its frame kept in a settings file of the test's own.
struct Studio {
    test::UiStore qmlStore; // what the studio's content reads
    test::TempDir dir;
    FakeClock clock;
    FakeTaskScheduler scheduler{clock};
    FakeStore store;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<StudioWindowHost> host;
    std::unique_ptr<AppDelegate> delegate;

    Studio() { open(); }
    ~Studio() { close(); }

    void open() {
        settings =
            std::make_unique<QSettings>(QString::fromStdString((dir / "window.ini").string()), QSettings::IniFormat);
        host = std::make_unique<StudioWindowHost>([this] { return store.menuState(); }, *settings);
        delegate = std::make_unique<AppDelegate>(store, *host, nullptr, &scheduler);
        host->setDelegate(delegate.get());
        delegate->willFinishLaunching();
        delegate->finishLaunching();
        delegate->openStudioWindow();
    }
    void close() {
        delegate.reset();
        host.reset();
        settings.reset();
    }
    // A fresh settings object reads what is on disk now.
    QByteArray savedFrame() const {
        QSettings disk(QString::fromStdString((dir / "window.ini").string()), QSettings::IniFormat);
        return disk.value(StudioWindowHost::kFrameKey).toByteArray();
    }
    QAction* item(const QString& title) const {
        for (QAction* menu : host->window()->menuBar()->actions())
            for (QAction* action : menu->menu()->actions())
                if (action->text() == title) return action;
        return nullptr;
    }
};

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
    window->setGeometry(40, 30, 900, 640);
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

TEST(StudioWindowHost, MovesAndResizesAreSavedOnceTheBurstIsOver) {
    Studio studio;
    StudioWindow* window = studio.host->window();
    ASSERT_TRUE(window);
    test::spinFor(StudioWindowHost::kFrameSaveDelayMs + 100); // the opening's own moves settle
    for (int i = 0; i < 10; ++i) window->setGeometry(20 + i, 20 + i, 860 + i, 600);
    const QRect last = window->geometry();
    // Saved without a close or a quit: a process killed now still leaves the last frame for the next launch.
    EXPECT_TRUE(test::waitUntil(
        [&] {
            QWidget probe;
            return !studio.savedFrame().isEmpty() && probe.restoreGeometry(studio.savedFrame()) &&
                   probe.geometry().size() == last.size();
        },
        10000));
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
