/*
 * Turns Qt's screen signals into the observer calls of ScreenEventsBase. One shared object
 * connects to the screens present at its construction and to those added later; every signal ends
 * in the same notify(), which carries no detail, so observers must read the new layout themselves.
 */
#include "platform/ScreenEvents.h"

#include <QGuiApplication>
#include <QScreen>

namespace vo {

namespace {

class QtScreenEvents final : public ScreenEventsBase {
public:
    QtScreenEvents() {
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        // system() builds its object once, so its first call must come after the QGuiApplication
        // exists: without one, nothing is connected.
        if (!app) return;
        auto watchScreen = [this](QScreen* s) {
            QObject::connect(s, &QScreen::geometryChanged, &context_, [this] { notify(); });
            QObject::connect(s, &QScreen::physicalDotsPerInchChanged, &context_, [this] { notify(); });
            QObject::connect(s, &QScreen::logicalDotsPerInchChanged, &context_, [this] { notify(); });
            QObject::connect(s, &QScreen::refreshRateChanged, &context_, [this] { notify(); });
        };
        for (QScreen* s : QGuiApplication::screens()) watchScreen(s);
        QObject::connect(app, &QGuiApplication::screenAdded, &context_, [this, watchScreen](QScreen* s) {
            watchScreen(s);
            notify();
        });
        QObject::connect(app, &QGuiApplication::screenRemoved, &context_, [this] { notify(); });
        QObject::connect(app, &QGuiApplication::primaryScreenChanged, &context_, [this] { notify(); });
    }

private:
    // Context of every connection: its destruction drops them all.
    QObject context_;
};

} // namespace

ScreenEvents& ScreenEvents::system() {
    static QtScreenEvents events;
    return events;
}

} // namespace vo
