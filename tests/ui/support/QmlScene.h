#pragma once
// A window showing one piece of our QML, for screenshot tests under the display fixture. The scene uses the QML
// modules of the application; install a store first (UiStore) when the QML reads it.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace vo::test {

class QmlScene {
public:
    explicit QmlScene(QSize size);
    ~QmlScene();

    // Loads inline QML text, or a file of our modules by URL; answers whether it loaded without errors (the
    // errors go to standard error).
    bool load(const QByteArray& qml);
    bool load(const QUrl& url);

    QQuickView& view() { return *view_; }
    QQuickItem* root() const { return view_->rootObject(); }
    // A child of the root by objectName, or null.
    QQuickItem* find(const QString& objectName) const;

    // Waits until the window has drawn, then grabs it and saves it as <build>/screenshots/<name>.png.
    QImage shoot(const QString& name);
    // Whether some pixel of `image` inside the visible item `objectName` is within `tolerance` of `colour`.
    bool shows(const QImage& image, const QString& objectName, const QColor& colour, int tolerance) const;
    // The folder the screenshots go to.
    static QString folder();
    // The visible item drawn last at `point` (scene coordinates) among those that draw anything, popups included:
    // what a person sees there.
    QQuickItem* drawnOnTop(QPointF point) const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<QQuickView> view_;
};

// Whether two colours differ by at most `tolerance` (0-255) in each of red, green and blue.
bool sameColour(const QColor& a, const QColor& b, int tolerance = 2);

} // namespace vo::test
