/*
 * Derives everything the iPhone room shows from one snapshot, without keeping state between calls.
 * companionRoomView() fills the view group by group, and each group has its own chain of
 * conditions. The chains differ in order, so the same snapshot can read as connected in one place
 * and as denied in another; moving a condition in one chain does not carry over to the rest. The
 * other two functions format the phone names and the delivery time.
 */
#include "app/ui/studio/CompanionRoomRules.h"
#include "app/core/StringHelpers.h"

#include <QDateTime>
#include <QLocale>

namespace vo {

// Four names A, B, C and D give "A, B +2", two give "A, B", and none gives an empty string. Each
// name goes through isolated() alone, so the commas and the count stay outside it.
std::string phoneNamesText(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < 2; ++i) {
        if (i > 0) text += ", ";
        text += isolated(names[i]);
    }
    // The subtraction is unsigned: without the check, a single name would wrap round to a huge
    // number.
    if (names.size() >= 3) text += " +" + std::to_string(names.size() - 2);
    return text;
}

CompanionRoomView companionRoomView(const CompanionRoomSnapshot& s,
                                    const std::function<std::string(double)>& formatTime) {
    const bool found = !s.discoveredPhones.empty();
    const bool denied = s.localNetworkDenied;
    const bool granted = s.pairingGranted;
    // Only the first paired phone is shown, however many there are. The pointer refers into the
    // snapshot, so it must not outlive this call.
    const PairedPhone* paired = s.pairedPhones.empty() ? nullptr : &s.pairedPhones.front();
    const std::string names = phoneNamesText(s.discoveredPhones);
    CompanionRoomView v;

    // Paired comes before denied: a link that already stands stays green even when discovery is
    // off.
    if (paired)
        v.linkColor = tone::brandGreen;
    else if (denied)
        v.linkColor = tone::brandAmber;
    else if (!granted)
        v.linkColor = tone::textTertiary;
    else if (found)
        v.linkColor = tone::brandGreen;
    else
        v.linkColor = tone::textTertiary;

    if (paired)
        v.linkSymbol = "checkmark.circle.fill";
    else if (denied)
        v.linkSymbol = "exclamationmark.triangle";
    else if (!granted)
        v.linkSymbol = "iphone";
    else if (found)
        v.linkSymbol = "checkmark.circle";
    else
        v.linkSymbol = "antenna.radiowaves.left.and.right";

    // The summary asks "found" before "not granted", unlike the colour and the symbol.
    if (paired) {
        v.linkSummary = "Connected to " + isolated(paired->name) + " · Wi-Fi";
        // The round trip is absent until it has been measured, and the part is then left out: "… ·
        // Wi-Fi" becomes "… · Wi-Fi · 12 ms" once 12 is known.
        if (paired->rttMs) v.linkSummary += " · " + std::to_string(*paired->rttMs) + " ms";
    } else if (denied) {
        v.linkSummary = "Local network discovery is off: avahi-daemon is not running.";
    } else if (found) {
        v.linkSummary = "Found on Wi-Fi: " + names;
    } else if (!granted) {
        v.linkSummary = "Your iPhone runs Vivad Ozuv too — pair once, then it reconnects on its own.";
    } else if (s.isBrowsing) {
        v.linkSummary = "Looking for your iPhone on Wi-Fi…";
    } else {
        v.linkSummary = "Pairing is on — waiting for the network.";
    }
    // Follows discovery alone, so a paired phone that is not in the discovered list leaves the
    // summary at normal weight.
    v.linkSummaryMedium = found;
    // Dimmed only while mirroring is on with no phone found and discovery allowed. A denial keeps
    // the primary colour so that its message stands out.
    v.linkTextColor = (!found && s.mirrorToPhone && !denied) ? tone::textTertiary : tone::textPrimary;
    v.headerDotGlowing = paired || found;

    v.showPairCard = !granted;
    v.showPairedPhoneCard = paired != nullptr;
    v.showLocalNetworkCard = denied && granted;
    // With both flags off the rows are hidden, which is why the chain for wifiDetail may end
    // without a text.
    v.showStatusRows = s.mirrorToPhone || granted;
    v.showSchemaNotice =
        s.schemaState == CloudSchemaState::recordTypeMissing || s.schemaState == CloudSchemaState::indexMissing;

    if (paired) {
        v.pairedTitle = "Connected to " + isolated(paired->name) + " · Wi-Fi";
        v.pairedDetail = paired->rttMs ? "Round trip " + std::to_string(*paired->rttMs) + " ms · persistent link"
                                       : std::string("Handshake complete · measuring round trip");
    }

    // Here denied wins over paired, the reverse of the link colour: a paired phone with discovery
    // off gives a green link and an amber Wi-Fi row.
    v.wifiColor = denied ? tone::brandAmber : found ? tone::brandGreen : tone::textTertiary;
    v.wifiGlows = found && !denied;
    if (denied) {
        v.wifiDetail = "Local network discovery is off: avahi-daemon is not running.";
    } else if (paired) {
        v.wifiDetail = isolated(paired->name) + " · ";
        if (paired->rttMs) v.wifiDetail += std::to_string(*paired->rttMs) + " ms · ";
        v.wifiDetail += "persistent link";
    } else if (found) {
        v.wifiDetail = names;
        if (!s.lastBroadcastAt)
            v.wifiDetail += " · ready";
        else
            v.wifiDetail += " · delivered " + (formatTime ? formatTime(*s.lastBroadcastAt) : std::string());
    } else if (s.isBrowsing) {
        v.wifiDetail = "Looking for your iPhone on Wi-Fi…";
    } else if (s.mirrorToPhone) {
        v.wifiDetail = "Mirroring is on — waiting for the network.";
    } else if (granted) {
        // The rows also show with pairing granted and mirroring off (the phone test grants pairing and starts a
        // browser that takes a moment to answer): the row then says what is on.
        v.wifiDetail = "Pairing is on — waiting for the network.";
    } // else the status rows do not show

    // There is no default case, so a compiler can warn when a new cloud state has no colour.
    switch (s.cloudState) {
    case CloudMirrorState::checking: v.cloudColor = tone::brandSky; break;
    case CloudMirrorState::ready: v.cloudColor = tone::brandGreen; break;
    case CloudMirrorState::unavailableUnsigned:
    case CloudMirrorState::noAccount:
    case CloudMirrorState::error: v.cloudColor = tone::textTertiary; break;
    }
    v.cloudGlows = s.cloudState == CloudMirrorState::ready;
    v.cloudDetail = s.cloudStatusText;

    // The count needs mirroring as well as a phone; otherwise the text stays empty.
    if (s.mirrorToPhone && found) {
        const std::size_t n = s.discoveredPhones.size();
        v.phoneCountText = n == 1 ? std::string("1 iPhone found") : std::to_string(n) + " iPhones found";
    }
    return v;
}

std::string localTimeWithSeconds(double epochSeconds) {
    const QLocale locale = QLocale::system();
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // The short form of many locales leaves the seconds out; the delivery time shows them.
    if (!format.contains(QLatin1Char('s'))) {
        // The seconds go right after the last "mm": "HH:mm" becomes "HH:mm:ss", and "h:mm AP"
        // becomes "h:mm:ss AP" with the day half still at the end. A format without "mm" is used
        // as it is.
        const qsizetype minutes = format.lastIndexOf(QLatin1String("mm"));
        if (minutes >= 0) format.insert(minutes + 2, QLatin1String(":ss"));
    }
    // Seconds become whole milliseconds, so 1.5 gives 1500, and the QDateTime is in local time by
    // default.
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(epochSeconds * 1000.0));
    return locale.toString(time.time(), format).toStdString();
}

} // namespace vo
