#pragma once
#include <QString>

namespace vo {

// The icon file (in the kit's resources) that stands for a symbol name of the design, or an empty string.
QString symbolIconPath(const QString& symbol);

} // namespace vo
