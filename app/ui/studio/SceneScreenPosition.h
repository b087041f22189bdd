#pragma once
#include <QObject>
#include <QPointer>

class QQuickWidget;

namespace vo {

// Keeps a QQuickWidget's scene window placed where the widget really is on the screen. Assistive technologies
// read every control's screen extents through that window; left alone it misses moves inside the top-level
// window (the menu bar pushing the content down), and a magnifier or a click on the reported point would land
// that far off.
class SceneScreenPosition : public QObject {
    Q_OBJECT
public:
    explicit SceneScreenPosition(QQuickWidget* content);
    // Places the scene window now.
    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickWidget> content_;
};

} // namespace vo
