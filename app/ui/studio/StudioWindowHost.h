#pragma once
#include "app/core/AppDelegate.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>

class QSettings;

namespace vo {

// The studio's one window: a menu bar with the application's menus over the declarative studio content.
class StudioWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit StudioWindow(QWidget* parent = nullptr);
    // Asked first when Escape is pressed; true means it was handled.
    std::function<bool()> onCancel;

signals:
    void closing();
    void visibilityLost();

protected:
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
    void hideApplication() override;
    void quitApplication() override;

    static constexpr const char* kFrameKey = "VivadOzuvStudio";
    // The studio's root view, in the VivadOzuv.Studio module.
    static constexpr const char* kRootUrl = "qrc:/qt-project.org/imports/VivadOzuv/Studio/StudioRoot.qml";

private:
    void buildMenuBar(StudioWindow* window);
    void restoreFrame(StudioWindow* window);
    void saveFrame();

    std::function<MenuState()> menuState_;
    QSettings& settings_;
    QPointer<AppDelegate> delegate_;
    QPointer<StudioWindow> window_;
    std::vector<Menu> menus_;
};

} // namespace vo
