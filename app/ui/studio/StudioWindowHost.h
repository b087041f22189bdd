#pragma once
#include "app/core/AppDelegate.h"

#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QSettings;
class QTimer;

namespace vo {

// The studio's one window: a menu bar with the application's menus over the declarative studio content.
class StudioWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit StudioWindow(QWidget* parent = nullptr);
    // The size the studio is made for; on a smaller screen the window goes below it rather than off the screen.
    static constexpr QSize kDefaultSize{880, 620};
    static constexpr QSize kMinimumSize{820, 580};
    // Asked first when Escape is pressed; true means it was handled.
    std::function<bool()> onCancel;

signals:
    void closing();
    void visibilityLost();
    // Moved or resized (by the user or the window manager).
    void frameChanged();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// The real window-system side of the application delegate.
class StudioWindowHost final : public QObject, public DelegateUi {
    Q_OBJECT
public:
    StudioWindowHost(std::function<MenuState()> menuState, QSettings& settings, QObject* parent = nullptr);
    ~StudioWindowHost() override;

    void setDelegate(AppDelegate* delegate) { delegate_ = delegate; }
    StudioWindow* window() const { return window_; }

    void installMainMenu(const std::vector<Menu>& menus) override;
    bool studioWindowExists() const override { return !window_.isNull(); }
    void showStudioWindow() override;
    void activateApplication() override;
    void showAbout() override;
    void confirmReset(std::function<void(bool)> answer) override;
    void quitApplication() override;
    void saveStudioFrame() override;

    // The menu items' enabled states, visibility and titles follow the application's state; call this whenever
    // that state changes, so that a shortcut is never left dead or live until a menu is opened.
    void refreshMenuItems();

    static constexpr const char* kFrameKey = "VivadOzuvStudio";
    // Moves and resizes come in bursts while the user drags; the frame is saved once the burst is over.
    static constexpr int kFrameSaveDelayMs = 400;
    // The window's scene (which makes the studio's root view in it), in the VivadOzuv.Studio module.
    static constexpr const char* kSceneUrl = "qrc:/qt-project.org/imports/VivadOzuv/Studio/StudioScene.qml";
    // The studio the scene shows once the window has painted.
    static constexpr const char* kStudioUrl = "qrc:/qt-project.org/imports/VivadOzuv/Studio/StudioRoot.qml";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenuBar(StudioWindow* window);
    void restoreFrame(StudioWindow* window);
    // Shrinks and moves the window so that all of it, with the window manager's frame as far as it is known, lies
    // in its screen's work area.
    static void fitOnScreen(StudioWindow* window);

    std::function<MenuState()> menuState_;
    QSettings& settings_;
    QPointer<AppDelegate> delegate_;
    QPointer<StudioWindow> window_;
    std::vector<Menu> menus_;
    std::vector<std::pair<QPointer<QAction>, MenuItem>> items_;
    QTimer* frameSave_ = nullptr;
};

} // namespace vo
