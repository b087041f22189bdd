/*
 * Builds the studio window on demand, keeps its menus and saved frame up to date, and tears its
 * scene down on close. StudioWindow turns Qt events into signals and one Escape callback;
 * StudioWindowHost connects these to the frame timer and to the delegate, which decides what they
 * mean. The window deletes itself when closed, and the QPointer window_ then turns null, so the
 * next showStudioWindow builds a new one. Menus must be installed before that call, because the
 * menu bar is filled only while a window is being built.
 */
#include "app/ui/studio/StudioWindowHost.h"

#include "app/ui/studio/OpeningSteps.h"
#include "app/ui/studio/QmlModules.h"
#include "app/ui/studio/SceneScreenPosition.h"
#include "app/ui/studio/SliceIncubation.h"
#include "app/ui/studio/WindowFit.h"
#include "platform/MemoryRelease.h"

#include "BuildInfo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QQmlComponent>
#include <QQuickWidget>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QWindow>

namespace vo {

StudioWindow::StudioWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Vivad Ozuv"));
    setObjectName(QStringLiteral("VivadOzuvStudio"));
    resize(kDefaultSize);
    setMinimumSize(kMinimumSize);
}

// Escape goes on to QMainWindow when no callback is set or the callback answers false.
void StudioWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && onCancel && onCancel()) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// The signal goes out before the base class handles the event, so receivers still find the window
// and its geometry in place.
void StudioWindow::closeEvent(QCloseEvent* event) {
    emit closing();
    QMainWindow::closeEvent(event);
}

// Minimizing need not bring a hide event, so it is reported here; hideEvent covers the other ways
// of leaving the screen. Receivers may therefore get visibilityLost more than once.
void StudioWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isMinimized()) emit visibilityLost();
    QMainWindow::changeEvent(event);
}

void StudioWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    emit frameChanged();
}

void StudioWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    emit frameChanged();
}

void StudioWindow::hideEvent(QHideEvent* event) {
    emit visibilityLost();
    QMainWindow::hideEvent(event);
}

StudioWindowHost::StudioWindowHost(std::function<MenuState()> menuState, QSettings& settings, QObject* parent)
    : QObject(parent), menuState_(std::move(menuState)), settings_(settings), frameSave_(new QTimer(this)) {
    ensureQmlModules();
    frameSave_->setSingleShot(true);
    frameSave_->setInterval(kFrameSaveDelayMs);
    connect(frameSave_, &QTimer::timeout, this, &StudioWindowHost::saveStudioFrame);
}

// Deleting a widget sends no close event, so the closing handler that normally saves the frame
// does not run and the save has to happen here first. The window has no parent, which leaves its
// deletion to the host.
StudioWindowHost::~StudioWindowHost() {
    if (window_) {
        saveStudioFrame();
        delete window_.data();
    }
}

// Only stored here: a window that is already open keeps the menu bar it was built with.
void StudioWindowHost::installMainMenu(const std::vector<Menu>& menus) { menus_ = menus; }

// Minimize, maximize, close and the edit commands are handled here; the other actions go to the
// delegate. Each action is also recorded in items_, so that refreshMenuItems can update it later.
void StudioWindowHost::buildMenuBar(StudioWindow* window) {
    QMenuBar* bar = window->menuBar();
    for (const Menu& menu : menus_) {
        QMenu* qmenu = bar->addMenu(QString::fromStdString(menu.title));
        std::vector<std::pair<QAction*, MenuItem>> items;
        for (const MenuItem& item : menu.items) {
            if (item.separator) {
                qmenu->addSeparator();
                continue;
            }
            QAction* action = qmenu->addAction(QString::fromStdString(item.title));
            // A shortcut is stored as its key alone: "d" becomes Ctrl+D.
            if (!item.shortcut.empty())
                action->setShortcut(
                    QKeySequence(QStringLiteral("Ctrl+") + QString::fromStdString(item.shortcut).toUpper()));
            items.emplace_back(action, item);
            // The item is captured by value because the local vector is gone by the time the
            // action is triggered. The raw window pointer holds because the action belongs to that
            // window's menu and goes with it.
            connect(action, &QAction::triggered, this, [this, item, window] {
                switch (item.action) {
                case MenuAction::minimize: window->showMinimized(); return;
                case MenuAction::maximize:
                    window->isMaximized() ? window->showNormal() : window->showMaximized();
                    return;
                case MenuAction::close: window->close(); return;
                case MenuAction::cut:
                case MenuAction::copy:
                case MenuAction::paste:
                case MenuAction::selectAll: {
                    // Edit commands go to whatever has the keyboard focus.
                    static const std::map<MenuAction, QKeySequence::StandardKey> keys = {
                        {MenuAction::cut, QKeySequence::Cut},
                        {MenuAction::copy, QKeySequence::Copy},
                        {MenuAction::paste, QKeySequence::Paste},
                        {MenuAction::selectAll, QKeySequence::SelectAll}};
                    if (QWidget* focus = QApplication::focusWidget()) {
                        const QKeySequence seq(keys.at(item.action));
                        // sendEvent delivers at once and takes no ownership, so the event can live
                        // on the stack. With no focused widget the command does nothing.
                        QKeyEvent press(QEvent::KeyPress, seq[0].key(), seq[0].keyboardModifiers());
                        QApplication::sendEvent(focus, &press);
                    }
                    return;
                }
                default:
                    if (delegate_) delegate_->perform(item.action, item.room);
                }
            });
        }
        for (const auto& [action, item] : items) items_.emplace_back(action, item);
        // Read again as the menu opens, besides each change of state.
        connect(qmenu, &QMenu::aboutToShow, this, &StudioWindowHost::refreshMenuItems);
    }
    refreshMenuItems();
}

void StudioWindowHost::refreshMenuItems() {
    // Actions die with their window while items_ lives on in the host, so entries from a closed
    // window are dropped here before any is used.
    std::erase_if(items_, [](const auto& entry) { return entry.first.isNull(); });
    if (items_.empty()) return;
    const MenuState state = menuState_ ? menuState_() : MenuState{};
    for (const auto& [action, item] : items_) {
        ItemValidation v = validateMenuItem(item, state);
        action->setEnabled(v.enabled);
        action->setVisible(v.visible);
        action->setText(QString::fromStdString(v.title));
    }
}

void StudioWindowHost::showStudioWindow() {
    // An open window is reused. One that is minimized is first brought back to its normal state,
    // since show() alone would leave it minimized.
    if (window_) {
        if (window_->isMinimized()) window_->showNormal();
        window_->show();
        window_->raise();
        window_->activateWindow();
        return;
    }
    auto* window = new StudioWindow();
    window->setAttribute(Qt::WA_DeleteOnClose);
    buildMenuBar(window);
    auto* content = new QQuickWidget(window);
    content->setResizeMode(QQuickWidget::SizeRootObjectToView);
    content->setClearColor(QColor(20, 20, 24));
    // Rooms not on screen are built asynchronously, in slices between frames.
    new SliceIncubation(content->engine(), content);
    // The window comes on screen with its backdrop; its frame, header and rail follow, then its rooms.
    const QUrl sceneUrl(QString::fromLatin1(kSceneUrl));
    // PreferSynchronous asks for the component to be loaded on the spot, as create() follows at
    // once. If it fails, the error is logged and the window still opens, showing only the clear
    // colour.
    auto* component = new QQmlComponent(content->engine(), sceneUrl, QQmlComponent::PreferSynchronous, content);
    if (QObject* scene = component->create(content->rootContext())) {
        content->setContent(sceneUrl, component, scene);
        new OpeningSteps(content, QUrl(QString::fromLatin1(kStudioUrl)), OpeningSteps::readingForThisOpening());
    } else {
        qWarning().noquote() << "studio:" << component->errorString();
    }
    window->setCentralWidget(content);
    // The scene holds the keyboard from the start. Left to the window's activation, the first Tab would only move
    // the widget focus into the scene, which gives its remembered item focus for no keyboard reason: no ring shows.
    content->setFocus(Qt::ActiveWindowFocusReason);
    new SceneScreenPosition(content);
    QPointer<StudioWindowHost> self(this);
    // The callback is stored in the window, so it checks that the host still exists. Without a
    // host or delegate it answers false and Escape takes its usual course.
    window->onCancel = [self] { return self && self->delegate_ && self->delegate_->studioWindowCancel(); };
    connect(window, &StudioWindow::closing, this, [this] {
        // The frame is saved before the delegate hears of the closing, so nothing the delegate
        // does can change what is stored.
        saveStudioFrame();
        if (delegate_) delegate_->studioWindowWillClose();
    });
    // The scene is taken down, and the widget draws once without it, before the closed window is deleted: Qt Quick's
    // software renderer frees the textures of a scene's images only as it draws its next frame, and never frees
    // those a widget still holds when it goes (each closed studio would leave its icons' pictures behind).
    connect(window, &StudioWindow::closing, content, [content] {
        // Queued so that it runs outside the close event. It is posted before Qt posts the
        // window's deferred deletion, and so comes first. The order inside matters too: the scene
        // goes, its resources are released, and the grab then forces the frame in which the
        // textures are freed.
        QMetaObject::invokeMethod(
            content,
            [content] {
                content->setSource(QUrl());
                content->quickWindow()->releaseResources();
                content->grabFramebuffer();
            },
            Qt::QueuedConnection);
    });
    // Each start() restarts the running timer. Moves at 0, 100 and 300 ms give a single save at
    // 700 ms, 400 ms after the last.
    connect(window, &StudioWindow::frameChanged, frameSave_, qOverload<>(&QTimer::start));
    connect(window, &StudioWindow::visibilityLost, this, [this] {
        if (delegate_) delegate_->studioWindowHidden();
    });
    // A closed studio deletes its whole scene; what it held is made again on the next open, so its pages go back to
    // the system once the deletion is over.
    connect(window, &QObject::destroyed, this, [] { QTimer::singleShot(0, [] { MemoryRelease::trimHeap(); }); });
    // Placed before it is shown, so the window does not appear in one spot and then jump to
    // another.
    restoreFrame(window);
    window_ = window;
    // Showing creates the native window, so windowHandle() has something to return for the event
    // filter below.
    window->show();
    // The window manager's frame is known once the window is on screen: it is fitted again then, frame and all.
    if (QWindow* handle = window->windowHandle()) handle->installEventFilter(this);
    window->raise();
    window->activateWindow();
}

// Works once per window: it waits until the window is exposed and its frame margins are known,
// then fits it again. Where no margins are ever reported, the fit made by restoreFrame stands. The
// event itself is passed on.
bool StudioWindowHost::eventFilter(QObject* watched, QEvent* event) {
    const bool placed =
        event->type() == QEvent::Expose || event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (window_ && placed && watched == window_->windowHandle() && window_->windowHandle()->isExposed() &&
        !window_->windowHandle()->frameMargins().isNull()) {
        // Removed before fitting, because the fit may move or resize the window and would bring
        // those events back here.
        watched->removeEventFilter(this);
        fitOnScreen(window_);
    }
    return QObject::eventFilter(watched, event);
}

void StudioWindowHost::restoreFrame(StudioWindow* window) {
    const QByteArray saved = settings_.value(QString::fromLatin1(kFrameKey)).toByteArray();
    // Missing or unreadable bytes lead to the default size and place below.
    bool restored = !saved.isEmpty() && window->restoreGeometry(saved);
    if (restored) {
        std::vector<QRect> screens;
        for (QScreen* s : QGuiApplication::screens()) screens.push_back(s->availableGeometry());
        // A frame that was read correctly may still belong to a screen that is no longer
        // connected, so it is checked against the present ones.
        restored = AppDelegate::restoredFrameIsVisible(window->frameGeometry(), screens);
    }
    if (!restored) {
        window->resize(StudioWindow::kDefaultSize);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect area = screen->availableGeometry();
            // An 880 by 620 window in a 1920 by 1080 area at the origin has its centre at (959,
            // 539) and goes to (519, 229).
            window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
        }
    }
    fitOnScreen(window);
}

void StudioWindowHost::fitOnScreen(StudioWindow* window) {
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    // The frame's thickness on each side: a frame top at 100 and an inner top at 130 give a top
    // margin of 30. Before the window manager has added its frame, these can all be zero.
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                           frame.bottom() - inner.bottom());
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const WindowFit fit = fitIntoWorkArea(inner, margins, StudioWindow::kMinimumSize, screen->availableGeometry());
    // The minimum is lowered first, since Qt would otherwise hold the window at the old one. With
    // a work area 800 wide and margins of 1 on both sides, 798 remain, so the minimum width drops
    // from 820 to 798 and the window follows.
    window->setMinimumSize(fit.minimum);
    if (fit.geometry != inner) window->setGeometry(fit.geometry);
}

void StudioWindowHost::saveStudioFrame() {
    // Also called directly, on close for instance; stopping the timer keeps a pending save from
    // repeating the work.
    frameSave_->stop();
    if (!window_) return;
    settings_.setValue(QString::fromLatin1(kFrameKey), window_->saveGeometry());
    settings_.sync();
}

void StudioWindowHost::activateApplication() {
    // Only brings an existing window forward; it does not build one.
    if (window_) {
        window_->raise();
        window_->activateWindow();
    }
}

void StudioWindowHost::showAbout() {
    auto* box = new QMessageBox(window_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("About Vivad Ozuv"));
    // The application's own icon (the chosen finish) fills the box's icon place; without it the place is empty.
    const QIcon icon = QGuiApplication::windowIcon();
    if (!icon.isNull()) box->setIconPixmap(icon.pixmap(QSize(64, 64)));
    box->setText(QStringLiteral("<b>%1</b><br>%2")
                     .arg(QString::fromLatin1(kAboutApplicationName),
                          QString::fromStdString(aboutVersionLine(buildinfo::kVersion, buildinfo::kBuildNumber))));
    // Escaping comes before the line breaks are put in; the other way round, the br tags would be
    // escaped and shown as text.
    box->setInformativeText(QStringLiteral("<span style='font-size:10pt;color:#8E8E93'>%1</span>")
                                .arg(QString::fromUtf8(kAboutCredits)
                                         .toHtmlEscaped()
                                         .replace(QStringLiteral("\n"), QStringLiteral("<br>"))));
    box->setStandardButtons(QMessageBox::Ok);
    // The studio's buttons carry no icons; the desktop theme would put one on the standard button.
    box->button(QMessageBox::Ok)->setIcon(QIcon());
    // open() returns at once, so the box must outlive this function; WA_DeleteOnClose frees it
    // when it is dismissed.
    box->open();
}

// Returns before the user has chosen; the answer comes later through the callback.
void StudioWindowHost::confirmReset(std::function<void(bool)> answer) {
    auto* box = new QMessageBox(window_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Information);
    box->setWindowTitle(QStringLiteral("Vivad Ozuv"));
    box->setText(QString::fromUtf8(kResetMessage));
    box->setInformativeText(QString::fromUtf8(kResetInformative));
    QPushButton* reset = box->addButton(QStringLiteral("Reset"), QMessageBox::AcceptRole);
    box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Pressing Enter therefore answers yes.
    box->setDefaultButton(reset);
    connect(box, &QMessageBox::finished, this, [box, reset, answer] {
        // Only a click on Reset gives true. Cancel, Escape and closing the box all give false.
        if (answer) answer(box->clickedButton() == reset);
    });
    box->open();
}

void StudioWindowHost::quitApplication() { QCoreApplication::quit(); }

} // namespace vo
