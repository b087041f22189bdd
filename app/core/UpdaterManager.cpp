/*
 * Sends an update check either to an update framework or to a web page. A non-null controller_
 * marks the framework route, where canCheck_ copies the controller's answer and is taken again
 * after start and after each check. On the web route it stays true.
 */
#include "app/core/UpdaterManager.h"

#include "engine/Text.h"

namespace vo {

namespace {
constexpr const char* kDownloadPage = "https://vivadozuv.app/download";
constexpr const char* kPlaceholderPrefix = "YOUR_";

// Searching backwards from position 0 can only match at the start, so "YOUR_KEY" matches and
// "MY_YOUR_KEY" does not.
bool isPlaceholder(const std::string& value) { return value.rfind(kPlaceholderPrefix, 0) == 0; }
} // namespace

UpdaterManager::UpdaterManager(const Configuration& configuration, UpdaterPort* framework,
                               std::function<void(const QUrl&)> openURL, QObject* parent)
    : QObject(parent), openURL_(std::move(openURL)), releasesFallbackURL_(releasesPage(configuration.releasesURL)) {
    if (framework && framework->hasController() && isConfigured(configuration.feedURL, configuration.publicKey)) {
        controller_ = framework;
        canCheck_ = controller_->canCheckForUpdates();
    } else {
        // The releases page can always be opened.
        canCheck_ = true;
    }
}

bool UpdaterManager::isConfigured(const std::string& feedURL, const std::string& publicKey) {
    const std::string feed = trimmedWhitespace(feedURL);
    const std::string key = trimmedWhitespace(publicKey);
    return !feed.empty() && !key.empty() && !isPlaceholder(feed) && !isPlaceholder(key);
}

QUrl UpdaterManager::releasesPage(const std::string& releasesURL) {
    const QString text = QString::fromStdString(trimmedWhitespace(releasesURL));
    const QUrl url(text, QUrl::StrictMode);
    // The scheme is checked as well because text such as "downloads/latest" is a valid relative
    // URL.
    if (!text.isEmpty() && url.isValid() && !url.scheme().isEmpty()) return url;
    return QUrl(QString::fromLatin1(kDownloadPage));
}

void UpdaterManager::setCanCheck(bool value) {
    if (value == canCheck_) return;
    canCheck_ = value;
    emit canCheckForUpdatesChanged();
}

void UpdaterManager::start() {
    if (!controller_) return;
    controller_->start();
    setCanCheck(controller_->canCheckForUpdates());
}

void UpdaterManager::checkForUpdates() {
    if (!controller_) {
        if (openURL_) openURL_(releasesFallbackURL_);
        return;
    }
    // A controller that cannot check yet is started and asked again. If it still cannot, no check
    // is made and only the state is updated.
    if (!controller_->canCheckForUpdates()) controller_->start();
    if (controller_->canCheckForUpdates()) controller_->checkForUpdates();
    setCanCheck(controller_->canCheckForUpdates());
}

} // namespace vo
