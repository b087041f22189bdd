/*
 * Replaces a file's whole content through QSaveFile, after making sure its folder exists.
 */
#include "platform/AtomicFile.h"

#include <QSaveFile>
#include <QString>

#include <system_error>

namespace vo {

bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "Could not create " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    QSaveFile file(QString::fromStdString(path.string()));
    // The chain stops at the first failure, so commit runs only after every byte was accepted.
    // Without a commit the target keeps its old content.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        error = "Could not write " + path.string() + ": " + file.errorString().toStdString();
        return false;
    }
    return true;
}

} // namespace vo
