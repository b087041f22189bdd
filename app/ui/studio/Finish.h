#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vo {

// An application icon finish as the Palettes room names it (QML: Finish.HermesGlass, .TitaniumHermes,
// .TitaniumGold, .AntigravityGlass, .ClaudeGlass), in the order the room shows them. The preferences file keeps the
// raw words ("hermesGlass", ...); IconFinishes.h converts to and from the store's finish.
namespace Finish {
Q_NAMESPACE
QML_ELEMENT
enum Kind { HermesGlass, TitaniumHermes, TitaniumGold, AntigravityGlass, ClaudeGlass };
Q_ENUM_NS(Kind)
} // namespace Finish

} // namespace vo
