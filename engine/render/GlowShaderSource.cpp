#include "engine/render/GlowShaderSource.h"

#include <QFile>
#include <string>

// Resources compiled into a static library must be registered by name before their first use.
static void initEngineResources() { Q_INIT_RESOURCE(engine); }

namespace vo::GlBorderAura {

std::string_view shaderSource() {
    // Read once: the text never changes while the program runs, and glows compile it again after idling.
    static const std::string text = [] {
        initEngineResources();
        QFile file(QStringLiteral(":/vivad-ozuv/engine/glow.glsl"));
        if (!file.open(QIODevice::ReadOnly)) return std::string();
        return file.readAll().toStdString();
    }();
    return text;
}

} // namespace vo::GlBorderAura
