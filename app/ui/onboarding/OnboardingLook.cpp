#include "app/ui/onboarding/OnboardingLook.h"

#include "app/core/LinuxStoreDesktop.h"
#include "engine/OverlayEtiquette.h"

#include <QFile>

namespace vo {

QUrl OnboardingLook::heroImage() {
    // Asking for the icon registers the icon resources; the largest rendering that ships is drawn scaled down.
    if (LinuxStoreDesktop::iconImage("hermes-glass").isNull()) return {};
    for (auto it = LinuxStoreDesktop::kIconSizes.rbegin(); it != LinuxStoreDesktop::kIconSizes.rend(); ++it) {
        const QString path = QStringLiteral(":/Icons/hermes-glass/%1.png").arg(*it);
        if (*it <= 256 && QFile::exists(path)) return QUrl(QStringLiteral("qrc") + path);
    }
    return {};
}

bool OnboardingLook::prefersReducedMotion() { return OverlayEtiquette::prefersReducedMotion(processEnvironment()); }

} // namespace vo
