/*
 * Keeps one confirmation at a time: each copy bumps a token and starts its own timer, which clears
 * the text only while that token is current.
 */
#include "app/ui/onboarding/OnboardingAgentCopyState.h"

#include <QTimer>

namespace vo {

OnboardingAgentCopyState::OnboardingAgentCopyState(QObject* parent) : QObject(parent) {}

quint64 OnboardingAgentCopyState::flash(const QString& selection) {
    const quint64 token = ++token_;
    // Copying the same selection again emits nothing, yet still extends the display.
    if (copiedTool_ != selection) {
        copiedTool_ = selection;
        emit copiedToolChanged();
    }
    QTimer::singleShot(kShowMs, this, [this, token] { expire(token); });
    return token;
}

void OnboardingAgentCopyState::expire(quint64 token) {
    if (token != token_ || copiedTool_.isEmpty()) return;
    copiedTool_.clear();
    emit copiedToolChanged();
}

} // namespace vo
