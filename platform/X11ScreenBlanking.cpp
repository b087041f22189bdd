#include "platform/X11ScreenBlanking.h"

#include "platform/X11Connection.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

namespace vo {

namespace {
// "Cycle" is the server's saver changing its picture: the screen is still not the user's.
bool isBlankState(uint8_t state) { return state == XCB_SCREENSAVER_STATE_ON || state == XCB_SCREENSAVER_STATE_CYCLE; }
} // namespace

X11ScreenBlanking::X11ScreenBlanking(const char* displayName, QObject* parent) : QObject(parent) {
    const x11::Connection c = x11::connect(displayName);
    if (!c.conn) return;
    const auto* extension = xcb_get_extension_data(c.conn, &xcb_screensaver_id);
    if (!extension || !extension->present) {
        xcb_disconnect(c.conn);
        return;
    }
    conn_ = c.conn;
    firstEvent_ = extension->first_event;
    xcb_screensaver_select_input(conn_, c.root, XCB_SCREENSAVER_EVENT_NOTIFY_MASK | XCB_SCREENSAVER_EVENT_CYCLE_MASK);
    x11::Reply<xcb_screensaver_query_info_reply_t> info(
        xcb_screensaver_query_info_reply(conn_, xcb_screensaver_query_info(conn_, c.root), nullptr));
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(conn_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { pump(); });
    // Blanked already at start: said from the event loop, once whoever listens is connected.
    if (info && isBlankState(info->state)) {
        blanked_ = true;
        QTimer::singleShot(0, this, [this] {
            if (blanked_) emit blankedChanged(true);
        });
    }
    // The reply may have brought events with it, which the notifier will not announce again.
    QTimer::singleShot(0, this, [this] { pump(); });
}

X11ScreenBlanking::~X11ScreenBlanking() {
    notifier_.reset();
    if (conn_) xcb_disconnect(conn_);
}

void X11ScreenBlanking::pump() {
    if (!conn_) return;
    while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
        if ((e->response_type & 0x7f) == firstEvent_ + XCB_SCREENSAVER_NOTIFY)
            set(isBlankState(reinterpret_cast<xcb_screensaver_notify_event_t*>(e)->state));
        std::free(e);
    }
    if (xcb_connection_has_error(conn_)) {
        // The display is gone: nothing is blanked that anyone could see, and nothing more will be said.
        notifier_.reset();
        xcb_disconnect(conn_);
        conn_ = nullptr;
        set(false);
    }
}

void X11ScreenBlanking::set(bool blanked) {
    if (blanked == blanked_) return;
    blanked_ = blanked;
    emit blankedChanged(blanked);
}

} // namespace vo
