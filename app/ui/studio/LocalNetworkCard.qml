import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit

// Phones cannot be discovered on this desktop: what discovery needs here.
CompanionPanel {
    inset: 9
    fill: Theme.withOpacity(Theme.brandAmber, 0.07)
    stroke: Theme.withOpacity(Theme.brandAmber, 0.22)

    RowLayout {
        width: parent.width
        spacing: Theme.space6
        Symbol {
            Layout.preferredWidth: size
            Layout.preferredHeight: size
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Theme.space1
            symbol: "exclamationmark.triangle.fill"
            size: Theme.symbol9_5
            color: Theme.brandAmber
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("Local network discovery is off. Finding your iPhone needs the mDNS service (avahi-daemon) running and the local network allowed by the firewall; then your iPhone appears here.")
            font: Theme.caption9
            color: Theme.textSecondary
            wrapMode: Text.Wrap
            Accessible.name: text
        }
    }
}
