import QtQuick

// Shows the pointing hand over whatever it covers (anchor it there); clicks, scrolls and hovers still reach the
// items beneath.
Item {
    Accessible.ignored: true
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
