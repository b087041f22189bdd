/*
 * Runs a `dbus-daemon` of its own for a test, with a socket and config file in a temporary folder.
 * The constructor writes the config, starts the daemon and waits for its address; `connect()` then
 * opens named client connections to that address. A failed start throws nothing, so a test has to
 * ask `ok()` before connecting.
 */
#pragma once
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>

namespace vo::test {

// A private message bus for one test, stopped with the object.
class PrivateBus {
public:
    PrivateBus() {
        const auto socket = dir_ / "bus";
        writeFile(dir_ / "bus.conf",
                  "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                  " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                  "<busconfig><type>session</type><listen>unix:path=" +
                      socket.string() +
                      "</listen>\n"
                      "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                      "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        // The daemon prints its address once it is listening.
        daemon_.start("dbus-daemon", {"--nofork", "--print-address=1",
                                      "--config-file=" + QString::fromStdString((dir_ / "bus.conf").string())});
        // Each early return leaves `address_` empty, which is what `ok()` tests.
        if (!daemon_.waitForStarted(5000)) return;
        // The address may arrive in pieces, so output is gathered until a newline ends it.
        QByteArray out;
        while (!out.contains('\n') && daemon_.waitForReadyRead(5000)) out += daemon_.readAllStandardOutput();
        if (!out.contains('\n')) return;
        address_ = QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
    }
    ~PrivateBus() {
        // Qt keeps connections by name until told to drop them, so they are closed here, before
        // their daemon is killed.
        for (const auto& name : names_) QDBusConnection::disconnectFromBus(name);
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    bool ok() const { return !address_.isEmpty(); }
    // A new client connection to the bus.
    QDBusConnection connect(const QString& name) {
        // Connection names are shared across the process; adding this object's address keeps two
        // live buses apart when both use the same name.
        const QString unique = name + QString::number(reinterpret_cast<quintptr>(this));
        names_ << unique;
        return QDBusConnection::connectToBus(address_, unique);
    }

private:
    TempDir dir_;
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

} // namespace vo::test
