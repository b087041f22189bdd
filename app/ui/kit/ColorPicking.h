#pragma once
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vo {

// The colour being chosen in the kit's colour dialog, as hue, saturation and brightness (each 0...1), which is
// how the dialog's square and strip pick it. The hue is kept while the colour is grey, black or white (where the
// colour itself has none), so that the strip does not jump as the square is dragged through them. Colours are
// opaque: the wells it serves have no opacity.
class ColorPicking : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal hue READ hue NOTIFY changed)
    Q_PROPERTY(qreal saturation READ saturation NOTIFY changed)
    Q_PROPERTY(qreal brightness READ brightness NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    // The colour's pure hue at full saturation and brightness: the square's backdrop.
    Q_PROPERTY(QColor hueColor READ hueColor NOTIFY changed)
    // "#RRGGBB".
    Q_PROPERTY(QString hex READ hex NOTIFY changed)

public:
    explicit ColorPicking(QObject* parent = nullptr);

    qreal hue() const { return hue_; }
    qreal saturation() const { return saturation_; }
    qreal brightness() const { return brightness_; }
    QColor color() const;
    QColor hueColor() const;
    QString hex() const;

    // Starts from `colour` (opacity dropped); an invalid colour starts from white.
    Q_INVOKABLE void start(const QColor& colour);
    // A place on the strip or in the square, each clamped to 0...1.
    Q_INVOKABLE void pickHue(qreal hue);
    Q_INVOKABLE void pickSaturationBrightness(qreal saturation, qreal brightness);
    // A typed colour ("#RRGGBB", "RRGGBB" or "#RGB", any case); false and nothing changed when it is none.
    Q_INVOKABLE bool typeHex(const QString& text);

signals:
    void changed();

private:
    void set(qreal hue, qreal saturation, qreal brightness);

    qreal hue_ = 0;
    qreal saturation_ = 0;
    qreal brightness_ = 1;
};

} // namespace vo
