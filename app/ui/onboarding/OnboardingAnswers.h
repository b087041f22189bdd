#pragma once
#include "app/ui/onboarding/OnboardingPanelLooks.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The agents step's answers as the views read them: typed values with named fields, built from the plain views
// of OnboardingPanelLooks.
namespace vo {

// The detected-tools banner: its title, its button and the glyphs of the tools it names (AgentTool values). The
// empty banner while nothing is pending. QML reads it as the value type `detectedBanner`.
struct DetectedBanner {
    Q_GADGET
    QML_VALUE_TYPE(detectedBanner)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString button MEMBER button)
    Q_PROPERTY(QVariantList glyphs MEMBER glyphs)

public:
    QString title;
    QString button;
    QVariantList glyphs;

    bool operator==(const DetectedBanner&) const = default;
};

// What the setup panel of a built-in tool shows (see SetupPanelView for each field). QML reads it as the value type
// `setupPanel`.
struct SetupPanel {
    Q_GADGET
    QML_VALUE_TYPE(setupPanel)
    Q_PROPERTY(QString statusWord MEMBER statusWord)
    // Handed to QML as numbers (compared with PanelTint and PanelWordTone there): read as the namespaces' enum
    // types, every read threw a type error, and the status chip was drawn without its colours.
    Q_PROPERTY(int tint READ tintValue)
    Q_PROPERTY(int wordTone READ wordToneValue)
    Q_PROPERTY(double chipFillOpacity MEMBER chipFillOpacity)
    Q_PROPERTY(bool live MEMBER live)
    Q_PROPERTY(QString liveTitle MEMBER liveTitle)
    Q_PROPERTY(QString connectFirstLine MEMBER connectFirstLine)
    Q_PROPERTY(bool connectFirstLineIsPath MEMBER connectFirstLineIsPath)
    Q_PROPERTY(QString connectSecondLine MEMBER connectSecondLine)
    Q_PROPERTY(QString connectButtonTitle MEMBER connectButtonTitle)
    Q_PROPERTY(bool connectButtonPrimary MEMBER connectButtonPrimary)
    Q_PROPERTY(bool connectButtonTests MEMBER connectButtonTests)
    Q_PROPERTY(QString connectAccessibleName MEMBER connectAccessibleName)
    Q_PROPERTY(QString promptTitle MEMBER promptTitle)
    Q_PROPERTY(QString promptLine MEMBER promptLine)
    Q_PROPERTY(bool promptLineStrong MEMBER promptLineStrong)
    Q_PROPERTY(QString promptAccessibleName MEMBER promptAccessibleName)

public:
    SetupPanel() = default;
    explicit SetupPanel(const SetupPanelView& view);
    int tintValue() const { return tint; }
    int wordToneValue() const { return wordTone; }

    QString statusWord;
    PanelTint::Kind tint = PanelTint::Tertiary;
    PanelWordTone::Kind wordTone = PanelWordTone::Secondary;
    double chipFillOpacity = 0;
    bool live = false;
    QString liveTitle;
    QString connectFirstLine;
    bool connectFirstLineIsPath = false;
    QString connectSecondLine;
    QString connectButtonTitle;
    bool connectButtonPrimary = true;
    bool connectButtonTests = false;
    QString connectAccessibleName;
    QString promptTitle;
    QString promptLine;
    bool promptLineStrong = false;
    QString promptAccessibleName;

    bool operator==(const SetupPanel&) const = default;
};

// The custom agent panel (see CustomPanelView). QML reads it as the value type `customPanel`.
struct CustomPanel {
    Q_GADGET
    QML_VALUE_TYPE(customPanel)
    Q_PROPERTY(bool anyLive MEMBER anyLive)
    Q_PROPERTY(QString chipWord MEMBER chipWord)
    Q_PROPERTY(QString liveLine MEMBER liveLine)

public:
    CustomPanel() = default;
    explicit CustomPanel(const CustomPanelView& view);

    bool anyLive = false;
    QString chipWord;
    QString liveLine;

    bool operator==(const CustomPanel&) const = default;
};

} // namespace vo
