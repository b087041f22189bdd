#pragma once
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vo {

// What the onboarding views and the login offer draw that comes from outside QML: the application's glass icon
// (empty when the build carries none, so the views draw their outlined circle) and whether the user asked for less
// motion (the desktop's setting, or VIVAD_OZUV_REDUCE_MOTION on top of it).
class OnboardingLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl heroImage READ heroImage CONSTANT)

public:
    using QObject::QObject;
    static QUrl heroImage();
};

} // namespace vo
