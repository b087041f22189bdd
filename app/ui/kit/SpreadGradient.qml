import QtQuick
import QtQuick.Shapes

// A linear gradient through `colorStops` ([{position, color}], as Kit's stop lists give them), up to ten; the
// gradient runs from (x1, y1) to (x2, y2).
LinearGradient {
    id: gradient
    property var colorStops: []
    function at(i) {
        const list = gradient.colorStops
        if (!list || list.length === 0)
            return { position: 0, color: "transparent" }
        return list[Math.min(i, list.length - 1)]
    }
    GradientStop { position: gradient.at(0).position; color: gradient.at(0).color }
    GradientStop { position: gradient.at(1).position; color: gradient.at(1).color }
    GradientStop { position: gradient.at(2).position; color: gradient.at(2).color }
    GradientStop { position: gradient.at(3).position; color: gradient.at(3).color }
    GradientStop { position: gradient.at(4).position; color: gradient.at(4).color }
    GradientStop { position: gradient.at(5).position; color: gradient.at(5).color }
    GradientStop { position: gradient.at(6).position; color: gradient.at(6).color }
    GradientStop { position: gradient.at(7).position; color: gradient.at(7).color }
    GradientStop { position: gradient.at(8).position; color: gradient.at(8).color }
    GradientStop { position: gradient.at(9).position; color: gradient.at(9).color }
}
