#pragma once
#include "app/core/StorePorts.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <string>

namespace vo {

// "Check for Updates…": an update framework's controller when the build is configured for one (a feed address
// and its public key, neither a "YOUR_" placeholder), else the releases page opened with the desktop's opener.
// Decided once, at creation. Lives on the main thread.
class UpdaterManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)

public:
    struct Configuration {
        std::string feedURL;     // the update feed address
        std::string publicKey;   // the key that signs the updates
        std::string releasesURL; // the releases page
    };

    // `framework`: the update framework's controller, when this build has one (may be null); used only when the
    // configuration is complete. `openURL` opens a page in the user's browser.
    UpdaterManager(const Configuration& configuration, UpdaterPort* framework, std::function<void(const QUrl&)> openURL,
                   QObject* parent = nullptr);

    // Both values present (trimmed) and neither begins with "YOUR_" (case-sensitive).
    static bool isConfigured(const std::string& feedURL, const std::string& publicKey);
    // The releases page from its configured text (trimmed); the product's download page when it does not parse.
    static QUrl releasesPage(const std::string& releasesURL);

    bool hasController() const { return controller_ != nullptr; }
    bool canCheckForUpdates() const { return canCheck_; }
    const QUrl& releasesFallbackURL() const { return releasesFallbackURL_; }

    // Starts the controller's updater (at launch) and follows its can-check state.
    void start();
    Q_INVOKABLE void checkForUpdates();

signals:
    void canCheckForUpdatesChanged();

private:
    void setCanCheck(bool value);

    UpdaterPort* controller_ = nullptr;
    std::function<void(const QUrl&)> openURL_;
    QUrl releasesFallbackURL_;
    bool canCheck_ = false;
};

} // namespace vo
