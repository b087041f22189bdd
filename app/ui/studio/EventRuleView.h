#pragma once
#include "app/ui/kit/EventKind.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vo {

// One event's glow rule as the events room reads it (QML value type `eventRule`); surfaces are Surface values in
// card order (bezel, notch, pointer, window).
struct EventRuleView {
    Q_GADGET
    QML_VALUE_TYPE(eventRule)
    Q_PROPERTY(vo::EventKind::Kind kind MEMBER kind)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(QVariantList surfaces MEMBER surfaces)
    Q_PROPERTY(QString paletteID MEMBER paletteID)
    Q_PROPERTY(int durationMs MEMBER durationMs)
    Q_PROPERTY(bool hapticsEnabled MEMBER hapticsEnabled)
    Q_PROPERTY(bool holdUntilFocused MEMBER holdUntilFocused)

public:
    EventKind::Kind kind = EventKind::Done;
    bool enabled = false;
    QVariantList surfaces;
    QString paletteID;
    int durationMs = 0;
    bool hapticsEnabled = false;
    bool holdUntilFocused = false;

    bool operator==(const EventRuleView&) const = default;
};

} // namespace vo
