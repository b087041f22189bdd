#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace vo {

// Whether the studio's own transitions run (room switches, toasts, overlays fading, disclosures sliding).
// `reduced` follows the desktop's reduce-motion setting as it changes, not only as it was at launch.
class Motion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduced READ reduced NOTIFY reducedChanged)

public:
    // `prefers` answers the current wish; `changes` (optional) is an object whose changed() signal means it
    // may have changed.
    explicit Motion(std::function<bool()> prefers, QObject* changes = nullptr, QObject* parent = nullptr);
    // The desktop's setting (with the VIVAD_OZUV_REDUCE_MOTION override), kept current.
    static Motion* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    bool reduced() const { return reduced_; }

public slots:
    // Reads the wish again and tells the views when it changed.
    void refresh();

signals:
    void reducedChanged();

private:
    std::function<bool()> prefers_;
    bool reduced_ = false;
};

} // namespace vo
