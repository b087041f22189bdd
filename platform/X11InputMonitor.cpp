/*
 * Tracks when the user last pressed a key, clicked or scrolled, and passes clicks and scrolls on
 * to observers. The constructor opens its own X connection and asks for raw XInput 2 events.
 * pump() reads them, stamps the time per kind and queues pointer events, which deliverPending()
 * hands out from the event loop. Idle queries pump first, then use the stamps, or the screen saver
 * extension's idle time when raw events are not available.
 */
#include "platform/X11InputMonitor.h"

#include "platform/Geometry.h"
#include "platform/X11Connection.h"

#include <QCursor>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <limits>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace vo {

namespace {

using x11::Reply;

// X11 reports wheel steps as buttons 4 to 7.
bool isWheelButton(uint32_t button) { return button >= 4 && button <= 7; }

} // namespace

X11InputMonitor::X11InputMonitor(const MediaClock& clock, const char* displayName) : clock_(clock) {
    const x11::Connection c = x11::connect(displayName);
    conn_ = c.conn;
    root_ = c.root;
    if (!conn_) return;

    if (const auto* xi = xcb_get_extension_data(conn_, &xcb_input_id); xi && xi->present) {
        // XInput 2 expects a client to announce its version before it selects events, so this is
        // more than a check.
        Reply<xcb_input_xi_query_version_reply_t> version(
            xcb_input_xi_query_version_reply(conn_, xcb_input_xi_query_version(conn_, 2, 2), nullptr));
        if (version && version->major_version >= 2) {
            // The request wants the mask bits directly behind the header in memory, hence the
            // struct. The 1 in the header is the number of 32-bit mask words that follow.
            struct {
                xcb_input_event_mask_t head;
                uint32_t bits;
            } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
                   XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
            auto cookie = xcb_input_xi_select_events_checked(conn_, root_, 1, &mask.head);
            // The opcode is stored only once the server has accepted the selection, so a value of
            // 0 or more tells the other methods that raw events do arrive.
            if (Reply<xcb_generic_error_t> error(xcb_request_check(conn_, cookie)); !error)
                xiOpcode_ = xi->major_opcode;
        }
    }
    if (const auto* ss = xcb_get_extension_data(conn_, &xcb_screensaver_id); ss && ss->present) hasScreenSaver_ = true;
    xcb_flush(conn_);

    context_ = std::make_unique<QObject>();
    // A socket notifier needs a Qt application. Without one, events are read only when an idle
    // query pumps them.
    if (QCoreApplication::instance()) {
        notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(conn_), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, context_.get(), [this] { pump(); });
    }
}

X11InputMonitor::~X11InputMonitor() {
    // The notifier must stop watching the descriptor before the disconnect closes it, and dropping
    // the context cancels a delivery still waiting in the event loop.
    notifier_.reset();
    context_.reset();
    if (conn_) xcb_disconnect(conn_);
}

InputMonitor& X11InputMonitor::system() {
    static X11InputMonitor monitor;
    return monitor;
}

void X11InputMonitor::pump() {
    if (!conn_) return;
    while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
        // The mask strips the top bit, which only marks events sent by another client. Generic
        // events share one type across extensions, so the opcode is compared next.
        if ((e->response_type & 0x7f) == XCB_GE_GENERIC && xiOpcode_ >= 0) {
            auto* ge = reinterpret_cast<xcb_ge_generic_event_t*>(e);
            if (ge->extension == xiOpcode_) {
                const double now = clock_.now();
                if (ge->event_type == XCB_INPUT_RAW_KEY_PRESS) {
                    last_[InputKind::key] = now;
                } else if (ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
                    auto* b = reinterpret_cast<xcb_input_raw_button_press_event_t*>(e);
                    const bool scroll = isWheelButton(b->detail);
                    // A wheel step arrives as a button press but must not count as a click: button
                    // 5 stamps scroll, button 1 stamps mouseDown.
                    last_[scroll ? InputKind::scroll : InputKind::mouseDown] = now;
                    // Key presses only leave a time stamp; observers are told about pointer events
                    // alone.
                    pending_.push_back(PointerInputEvent{scroll, 0});
                }
            }
        }
        std::free(e);
    }
    if (xcb_connection_has_error(conn_)) {
        notifier_.reset();
        xcb_disconnect(conn_);
        conn_ = nullptr;
        xiOpcode_ = -1;
    }
    if (!pending_.empty()) deliverPending();
}

void X11InputMonitor::deliverPending() {
    // Observers run from the event loop, never from inside a query that happened to read the events.
    if (deliveryQueued_ || !QCoreApplication::instance()) {
        // With no application there is no event loop to deliver from, so the events are dropped
        // instead of piling up.
        if (!QCoreApplication::instance()) pending_.clear();
        return;
    }
    deliveryQueued_ = true;
    QTimer::singleShot(0, context_.get(), [this] {
        // Cleared before the callbacks run, and the list is moved out, so events read during a
        // callback queue a delivery of their own.
        deliveryQueued_ = false;
        auto events = std::move(pending_);
        pending_.clear();
        for (const auto& e : events) {
            // Callbacks may add or remove observers, so the loop walks a copy. The count() check
            // skips one removed a moment ago, and one just added hears from the next event on.
            auto copy = observers_;
            for (auto& [token, callback] : copy)
                if (observers_.count(token)) callback(e);
        }
    });
}

double X11InputMonitor::secondsSinceLast(InputKind kind) {
    // Infinity stands for "no such input known" and compares as longer than any limit a caller
    // sets.
    constexpr double never = std::numeric_limits<double>::infinity();
    if (!conn_) return never;
    // Events may be waiting unread on the connection; without this the answer could be too old.
    pump();
    if (xiOpcode_ >= 0) {
        auto it = last_.find(kind);
        return it == last_.end() ? never : std::max(0.0, clock_.now() - it->second);
    }
    if (!hasScreenSaver_) return never;
    // The fallback cannot tell kinds apart and answers the same idle time for each; 2500 ms
    // becomes 2.5 s.
    Reply<xcb_screensaver_query_info_reply_t> info(
        xcb_screensaver_query_info_reply(conn_, xcb_screensaver_query_info(conn_, root_), nullptr));
    return info ? info->ms_since_user_input / 1000.0 : never;
}

QPointF X11InputMonitor::pointerLocation() { return currentPointerLocation(); }

QPointF X11InputMonitor::currentPointerLocation() {
    // The cursor and screens need a GUI application; under a plain core application, or none, the
    // answer is the origin.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    auto* primary = QGuiApplication::primaryScreen();
    return pointFromWindowSystem(QCursor::pos(), primary ? primary->geometry().height() : 0);
}

int X11InputMonitor::addPointerObserver(std::function<void(const PointerInputEvent&)> callback) {
    // Tokens only count up and are not reused, so removing an old token twice cannot hit a newer
    // observer.
    observers_[++nextToken_] = std::move(callback);
    return nextToken_;
}

void X11InputMonitor::removePointerObserver(int token) { observers_.erase(token); }

} // namespace vo
