#pragma once
#include <QObject>

namespace vo {

class DesktopPort;
class ScreenEvents;

// What the studio shows of this machine's screens: how many there are and whether one has a notch. Read at the
// start and again whenever a screen is added, removed, moved, resized or rescaled; each fact is announced only when
// it changed.
class ScreenFacts : public QObject {
    Q_OBJECT

public:
    ScreenFacts(const DesktopPort& desktop, ScreenEvents& events, QObject* parent = nullptr);
    ~ScreenFacts() override;

    int count() const { return count_; }
    bool hasNotch() const { return hasNotch_; }
    // Reads both facts again.
    void refresh();

signals:
    void countChanged();
    void hasNotchChanged();

private:
    const DesktopPort& desktop_;
    ScreenEvents& events_;
    int observer_ = 0;
    int count_ = 0;
    bool hasNotch_ = false;
};

} // namespace vo
