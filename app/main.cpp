#include "BuildInfo.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vivad-ozuv %s\n", vo::buildinfo::kVersion);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vivad Ozuv"));
    QApplication::setApplicationVersion(QString::fromLatin1(vo::buildinfo::kVersion));
    QApplication::setQuitOnLastWindowClosed(false);
    return QApplication::exec();
}
