#pragma once
#include "app/ui/kit/EventKind.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <vector>

namespace vo {

// One entry of the menu (QML value type `rulePaletteEntry`).
struct RulePaletteEntry {
    Q_GADGET
    QML_VALUE_TYPE(rulePaletteEntry)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool separatorAfter MEMBER separatorAfter)

public:
    QString id;
    QString title;
    bool separatorAfter = false;

    friend bool operator==(const RulePaletteEntry&, const RulePaletteEntry&) = default;
};

// The menu of an event rule's palette: "Zovaz Default" and a divider on the done rule only, then the whole
// catalogue in its order.
std::vector<RulePaletteEntry> rulePaletteEntries(EventKind::Kind kind);
// The collapsed menu's name and dot colour for the rule's palette id.
QString rulePaletteLabel(const QString& paletteID);
QColor rulePaletteDotColor(const QString& paletteID, const std::vector<std::string>& customColors);

// The rule palette menu's view of its inputs.
class RulePaletteChoice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vo::EventKind::Kind kind MEMBER kind_ NOTIFY changed)
    Q_PROPERTY(QString paletteID MEMBER paletteID_ NOTIFY changed)
    Q_PROPERTY(QStringList customColors MEMBER customColors_ NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QColor dotColor READ dotColor NOTIFY changed)
    // One `rulePaletteEntry` per entry, in menu order.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)

public:
    using QObject::QObject;

    QString label() const { return rulePaletteLabel(paletteID_); }
    QColor dotColor() const;
    QVariantList entries() const;

signals:
    void changed();

private:
    EventKind::Kind kind_ = EventKind::Done;
    QString paletteID_ = QStringLiteral("agent");
    QStringList customColors_;
};

std::vector<std::string> toStdStrings(const QStringList& list);

} // namespace vo
