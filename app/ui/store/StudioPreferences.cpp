/*
 * Exposes the store's preferences as properties of plain strings and string lists. Getters read
 * the store afresh each time, while seen_ remembers the last value of every property. When the
 * store reports any change, all properties are read again and only those that differ send their
 * notify signal.
 */
#include "app/ui/store/StudioPreferences.h"

#include "app/ui/store/StoreSingleton.h"

#include <QMetaProperty>

namespace vo {

namespace {

template <typename Set> QStringList names(const Set& set) {
    QStringList list;
    for (const auto& item : set) list << QString::fromStdString(std::string(item));
    return list;
}

QString raw(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

} // namespace

// Starting at propertyOffset leaves out the properties inherited from QObject. The values are
// recorded before connecting, so the first change has something to be compared with, and seen_
// must keep this property order.
StudioPreferences::StudioPreferences(ProStore* store, QObject* parent) : QObject(parent), store_(store) {
    const QMetaObject* meta = metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) seen_ << meta->property(i).read(this);
    if (store_) connect(store_, &ProStore::prefsChanged, this, &StudioPreferences::storeChanged);
}

StudioPreferences* StudioPreferences::create(QQmlEngine*, QJSEngine*) {
    return new StudioPreferences(StoreSingleton::instance());
}

const ProPreferences& StudioPreferences::prefs() const {
    // The static gives the returned reference something lasting to point to when there is no
    // store; the getters then report initial values.
    static const ProPreferences none = ProPreferences::initialValue();
    return store_ ? store_->prefs() : none;
}

void StudioPreferences::storeChanged() {
    const QMetaObject* meta = metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QVariant value = property.read(this);
        // Property indexes count inherited ones too, so the offset is subtracted: with an offset
        // of 1, property 3 is entry 2.
        QVariant& last = seen_[i - meta->propertyOffset()];
        if (value == last) continue;
        // Recorded before the signal goes out, because handlers run inside the invoke below and
        // may cause another store change, which must compare against the new value.
        last = value;
        property.notifySignal().invoke(this, Qt::DirectConnection);
    }
}

// The order comes from this list and not from the set, so pointer and notch come out as notch,
// pointer. A surface missing from the list would not be reported.
QStringList StudioPreferences::activeSurfaces() const {
    QStringList list;
    for (AuraSurface s : {AuraSurface::notch, AuraSurface::bezel, AuraSurface::window, AuraSurface::pointer})
        if (prefs().activeSurfaces.count(s)) list << raw(rawValue(s));
    return list;
}

QString StudioPreferences::cadence() const { return raw(rawValue(prefs().cadence)); }
QString StudioPreferences::displayTarget() const { return raw(rawValue(prefs().displayTarget)); }
QString StudioPreferences::iconFinish() const { return raw(rawValue(prefs().iconFinish)); }
QString StudioPreferences::pairingIntent() const { return raw(rawValue(prefs().pairingIntent)); }
QStringList StudioPreferences::customColors() const { return names(prefs().customColors); }
QStringList StudioPreferences::connectedAgentIDs() const { return names(prefs().connectedAgentIDs); }
QStringList StudioPreferences::verifiedAgentIDs() const { return names(prefs().verifiedAgentIDs); }
QStringList StudioPreferences::wiredViaAskAgentIDs() const { return names(prefs().wiredViaAskAgentIDs); }
QStringList StudioPreferences::pendingRestartAgentIDs() const { return names(prefs().pendingRestartAgentIDs); }
QStringList StudioPreferences::legacyCLIWarningAgentIDs() const { return names(prefs().legacyCLIWarningAgentIDs); }

} // namespace vo
