#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vo {

// The agents step's "Copied ✓" confirmation: which selection's prompt was copied last, for 1.8 s after the latest
// copy. Every copy takes a new token; a delayed clearing only clears when its token is still the latest, so an
// older copy's timer never ends a newer confirmation.
class OnboardingAgentCopyState final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString copiedTool READ copiedTool NOTIFY copiedToolChanged)

public:
    explicit OnboardingAgentCopyState(QObject* parent = nullptr);

    static constexpr int kShowMs = 1800;

    QString copiedTool() const { return copiedTool_; }

    // Shows the confirmation for `selection` and answers the token its clearing carries.
    Q_INVOKABLE quint64 flash(const QString& selection);
    // The delayed clearing of the copy that took `token`.
    Q_INVOKABLE void expire(quint64 token);

signals:
    void copiedToolChanged();

private:
    QString copiedTool_;
    quint64 token_ = 0;
};

} // namespace vo
