/*
 * Keeps the iPhone room's computed view current. Property changes, the timer and the end of a
 * phone test lead to refresh(), which takes a snapshot, runs the rules on it and announces a
 * difference. Pairing and mirroring go to the store first, so the refresh after them reads its new
 * state.
 */
#include "app/ui/studio/CompanionRoom.h"

#include "app/ui/studio/StudioStoreCalls.h"

namespace vo {

CompanionRoom::CompanionRoom(QObject* parent) : QObject(parent) {
    poll_.setInterval(1000);
    connect(&poll_, &QTimer::timeout, this, &CompanionRoom::refresh);
    refresh();
}

void CompanionRoom::setSnapshotSource(std::function<CompanionRoomSnapshot()> source) {
    source_ = std::move(source);
    refresh();
}

void CompanionRoom::setStore(ProStore* store) {
    if (store_ == store) return;
    // Without this, a store that was replaced would go on triggering refreshes.
    disconnect(prefsConnection_);
    store_ = store;
    if (store_) prefsConnection_ = connect(store_, &ProStore::prefsChanged, this, &CompanionRoom::refresh);
    emit storeChanged();
    refresh();
}

void CompanionRoom::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (active_) {
        // The timer first fires a full second after start(), so the room is brought up to date
        // here.
        refresh();
        poll_.start();
    } else {
        poll_.stop();
    }
    emit activeChanged();
}

void CompanionRoom::refresh() {
    const CompanionRoomSnapshot snapshot = source_  ? source_()
                                           : store_ ? studiostore::companionSnapshot(*store_)
                                                    : CompanionRoomSnapshot{};
    CompanionRoomView view = companionRoomView(snapshot, formatTime_);
    // The mirror flag is not part of the view and can change alone: with discovery denied, pairing
    // granted and no phone found, both settings give equal views.
    if (view == view_ && snapshot.mirrorToPhone == mirrorToPhone_) return;
    view_ = std::move(view);
    mirrorToPhone_ = snapshot.mirrorToPhone;
    emit viewChanged();
}

void CompanionRoom::pairPhone() {
    if (store_) store_->grantPairing();
    refresh();
}

void CompanionRoom::testLink() {
    if (store_) store_->sendLinkTest();
}

void CompanionRoom::setMirror(bool on) {
    if (store_) store_->setMirrorToPhone(on);
    refresh();
}

void CompanionRoom::sendTest() {
    if (isTestingPhone_ || !store_) return;
    // Set before the call, so that a callback running at once can clear it.
    isTestingPhone_ = true;
    emit testChanged();
    // The room may be destroyed before the verdict arrives; the callback then does nothing.
    QPointer<CompanionRoom> self(this);
    studiostore::sendTestToPhone(*store_, [self](std::string wifi, std::string cloud) {
        if (!self) return;
        self->verdictWifi_ = QString::fromStdString(wifi);
        self->verdictCloud_ = QString::fromStdString(cloud);
        self->hasVerdict_ = true;
        self->isTestingPhone_ = false;
        emit self->testChanged();
        emit self->testFinished(self->verdictWifi_, self->verdictCloud_);
        self->refresh();
    });
}

} // namespace vo
