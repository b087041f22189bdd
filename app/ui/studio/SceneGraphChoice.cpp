/*
 * Selects Qt Quick's software renderer for the whole process with one static call.
 */
#include "app/ui/studio/SceneGraphChoice.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

namespace vo {

void chooseSceneGraph() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

} // namespace vo
