#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

// The minimal Qt Quick scene the studio is compared against: one definition, so that every benchmark measures the
// same window. Written into `dir`; an empty URL when it cannot be written.
inline QUrl writeMinimalQml(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("Minimal.qml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write("import QtQuick\nRectangle { color: \"#141418\" }\n");
    return QUrl::fromLocalFile(path);
}
