#pragma once
#include <QObject>

#include <cstdint>
#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

namespace vo {

// Whether the X server has blanked the screen (its screen saver is on), from the MIT-SCREEN-SAVER extension's
// notify events on the root window: nothing is read in a loop. Without an X server or the extension it never
// reports anything.
class X11ScreenBlanking final : public QObject {
    Q_OBJECT
public:
    explicit X11ScreenBlanking(const char* displayName = nullptr, QObject* parent = nullptr);
    ~X11ScreenBlanking() override;

    bool isWatching() const { return conn_ != nullptr; }
    bool isBlanked() const { return blanked_; }

signals:
    // Also sent once after start when the screen is already blanked.
    void blankedChanged(bool blanked);

private:
    void pump();
    void set(bool blanked);

    xcb_connection_t* conn_ = nullptr;
    uint8_t firstEvent_ = 0;
    bool blanked_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace vo
