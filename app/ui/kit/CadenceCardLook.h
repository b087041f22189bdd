#pragma once
#include "app/ui/kit/Cadence.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vo {

// The sizes of a cadence card: the full card of the studio's Cadence room or the compact one of onboarding.
struct CadenceCardMetrics {
    int spacing = 10; // between the icon row, the name and the blurb
    int padding = 12; // inner margin on every side
    // The card's height when its blurb fits; a blurb that needs more lines (a narrow window, a wider font than the
    // design's) makes the card taller rather than lose words.
    int height = 168;
    int iconSide = 30; // the rounded icon tile
    double symbolPointSize = 12;

    friend bool operator==(const CadenceCardMetrics&, const CadenceCardMetrics&) = default;
};

CadenceCardMetrics cadenceCardMetrics(bool compact);

// What one selectable cadence card shows. The card reads no store: its owner names the cadence, says whether it is
// the selected one, and decides what a click does.
class CadenceCardLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vo::Cadence::Kind cadence READ cadence WRITE setCadence NOTIFY changed)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setSelected NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString blurb READ blurb NOTIFY changed)
    Q_PROPERTY(bool showsCheck READ isSelected NOTIFY changed)
    Q_PROPERTY(int spacing READ spacing NOTIFY changed)
    Q_PROPERTY(int padding READ padding NOTIFY changed)
    Q_PROPERTY(int cardHeight READ cardHeight NOTIFY changed)
    Q_PROPERTY(int iconSide READ iconSide NOTIFY changed)
    Q_PROPERTY(double symbolPointSize READ symbolPointSize NOTIFY changed)

public:
    using QObject::QObject;

    // The texts of a cadence; a number naming no cadence reads as calm.
    static QString nameOf(Cadence::Kind cadence);
    static QString symbolOf(Cadence::Kind cadence);
    static QString blurbOf(Cadence::Kind cadence);

    Cadence::Kind cadence() const { return cadence_; }
    void setCadence(Cadence::Kind value);
    bool compact() const { return compact_; }
    void setCompact(bool value);
    bool isSelected() const { return selected_; }
    void setSelected(bool value);

    QString name() const { return nameOf(cadence_); }
    QString symbol() const { return symbolOf(cadence_); }
    QString blurb() const { return blurbOf(cadence_); }
    int spacing() const { return metrics().spacing; }
    int padding() const { return metrics().padding; }
    int cardHeight() const { return metrics().height; }
    int iconSide() const { return metrics().iconSide; }
    double symbolPointSize() const { return metrics().symbolPointSize; }

signals:
    void changed();

private:
    CadenceCardMetrics metrics() const { return cadenceCardMetrics(compact_); }

    Cadence::Kind cadence_ = Cadence::Calm;
    bool compact_ = false;
    bool selected_ = false;
};

} // namespace vo
