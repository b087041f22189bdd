#pragma once
#include <QString>
#include <string_view>

namespace vo {

// Our UTF-8 texts (raw values, names) as the QString a QML binding takes.
inline QString qtText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace vo
