/*
 * Copies the plain panel views into values QML can read, turning each std::string, read as UTF-8,
 * into a QString that the value owns, so it stays valid after the view is gone.
 */
#include "app/ui/onboarding/OnboardingAnswers.h"

namespace vo {

// Tint and word tone stay enums here; they become numbers in the getters QML reads.
SetupPanel::SetupPanel(const SetupPanelView& v)
    : statusWord(QString::fromStdString(v.statusWord)), tint(v.tint), wordTone(v.wordTone),
      chipFillOpacity(v.chipFillOpacity), live(v.live), liveTitle(QString::fromStdString(v.liveTitle)),
      connectFirstLine(QString::fromStdString(v.connectFirstLine)), connectFirstLineIsPath(v.connectFirstLineIsPath),
      connectSecondLine(QString::fromStdString(v.connectSecondLine)),
      connectButtonTitle(QString::fromStdString(v.connectButtonTitle)), connectButtonPrimary(v.connectButtonPrimary),
      connectButtonTests(v.connectButtonTests), connectAccessibleName(QString::fromStdString(v.connectAccessibleName)),
      promptTitle(QString::fromStdString(v.promptTitle)), promptLine(QString::fromStdString(v.promptLine)),
      promptLineStrong(v.promptLineStrong), promptAccessibleName(QString::fromStdString(v.promptAccessibleName)) {}

// The live line is copied whatever anyLive says.
CustomPanel::CustomPanel(const CustomPanelView& v)
    : anyLive(v.anyLive), chipWord(QString::fromStdString(v.chipWord)), liveLine(QString::fromStdString(v.liveLine)) {}

} // namespace vo
