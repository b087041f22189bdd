#include "app/ui/onboarding/OnboardingLook.h"

#include "app/core/LinuxStoreDesktop.h"

namespace vo {

QUrl OnboardingLook::heroImage() {
    // The largest rendering that ships, drawn scaled down. Found once: the resources do not change while the
    // application runs, and every studio window asks (looking at the files, not decoding them as an icon would).
    static const QUrl image = [] {
        for (auto it = LinuxStoreDesktop::kIconSizes.rbegin(); it != LinuxStoreDesktop::kIconSizes.rend(); ++it) {
            if (*it > 256) continue;
            const QString path = LinuxStoreDesktop::iconImageFile("hermes-glass", *it);
            if (!path.isEmpty()) return QUrl(QStringLiteral("qrc") + path);
        }
        return QUrl();
    }();
    return image;
}

} // namespace vo
