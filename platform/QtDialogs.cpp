/*
 * Puts up Qt alerts and folder pickers without blocking, and copies text to the clipboard. present
 * and choose build a parentless, application-modal window, show it and return; the answer arrives
 * later, from the event loop, through the done callback. Both windows delete themselves on
 * closing, so the callbacks hold copies of done and of a shared answered flag, which limits done
 * to one call. Texts enter as UTF-8 and go through qs; button titles also pass through
 * buttonTitle.
 */
#include "platform/Alerts.h"
#include "platform/Clipboard.h"
#include "platform/FolderPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace vo {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// A button's title as shown: Qt reads a single '&' as a mnemonic marker, so "Create & Connect" would lose its
// ampersand and underline the C.
QString buttonTitle(const std::string& text) { return qs(text).replace(QLatin1Char('&'), QStringLiteral("&&")); }

class QtAlertPresenter final : public AlertPresenter {
public:
    void present(const AlertRequest& request, std::function<void(int)> done) override {
        auto* box = new QMessageBox(request.style == AlertRequest::Style::warning ? QMessageBox::Warning
                                                                                  : QMessageBox::Information,
                                    QString(), qs(request.messageText));
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Alerts quote names and paths from outside: never read as markup.
        box->setTextFormat(Qt::PlainText);
        // This call creates the informative label, so the lookup below has to follow it; with an
        // empty text there may be no label to find.
        box->setInformativeText(qs(request.informativeText));
        if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            informative->setTextFormat(Qt::PlainText);
        // Kept in request order so that a click can be turned back into an index; shared because
        // the slot runs after present has returned.
        auto buttons = std::make_shared<std::vector<QAbstractButton*>>();
        for (std::size_t i = 0; i < request.buttons.size(); ++i) {
            // The first button is the default; a second one is the way out (Escape).
            auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
            QPushButton* button = box->addButton(buttonTitle(request.buttons[i]), role);
            if (i == 0) box->setDefaultButton(button);
            if (i == 1) box->setEscapeButton(button);
            buttons->push_back(button);
        }
        auto answered = std::make_shared<bool>(false);
        QObject::connect(box, &QMessageBox::buttonClicked, box, [buttons, done, answered](QAbstractButton* b) {
            if (*answered) return;
            *answered = true;
            // With buttons {"Replace", "Cancel"} a click on Cancel matches at i = 1 and reports 1.
            // A button that did not come from the request, such as the OK that Qt adds to a box
            // without buttons, leaves -1.
            int index = -1;
            for (std::size_t i = 0; i < buttons->size(); ++i) {
                if ((*buttons)[i] == b) index = static_cast<int>(i);
            }
            done(index);
        });
        // Covers a box that goes away without a click. The lambda touches only its own copies, as
        // the box is already being destroyed when it runs.
        QObject::connect(box, &QObject::destroyed, [done, answered]() {
            if (*answered) return;
            *answered = true;
            done(-1);
        });
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
        box->raise();
        box->activateWindow();
    }
};

class QtFolderPanel final : public FolderPanel {
public:
    void choose(const FolderPanelRequest& request,
                std::function<void(std::optional<FolderPanelChoice>)> done) override {
        auto* dialog =
            new QFileDialog(nullptr, qs(request.title), QString::fromStdString(request.startFolder.string()));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
        dialog->setFilter(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot);
        dialog->setLabelText(QFileDialog::Accept, buttonTitle(request.prompt));
        // Stays null when no checkbox was asked for or the layout is not a grid; the choice then
        // reports it as off.
        QCheckBox* checkbox = nullptr;
        if (request.checkboxTitle) {
            // The desktop's own picker cannot carry extra controls: use Qt's dialog and put the message and the
            // checkbox into its layout.
            dialog->setOption(QFileDialog::DontUseNativeDialog, true);
            if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
                auto* label = new QLabel(qs(request.message), dialog);
                label->setTextFormat(Qt::PlainText);
                label->setWordWrap(true);
                checkbox = new QCheckBox(qs(*request.checkboxTitle), dialog);
                checkbox->setChecked(request.checkboxOn);
                // rowCount is the first free row: with 4 rows the message goes to row 4 and the
                // checkbox to row 5, each across all columns.
                const int row = grid->rowCount();
                grid->addWidget(label, row, 0, 1, grid->columnCount());
                grid->addWidget(checkbox, row + 1, 0, 1, grid->columnCount());
            }
        } else {
            dialog->setWindowTitle(qs(request.title));
        }
        auto answered = std::make_shared<bool>(false);
        // finished comes for acceptance and cancelling alike. The dialog can still be read here
        // because deletion on close is deferred to the event loop.
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, checkbox, done, answered](int result) {
            if (*answered) return;
            *answered = true;
            const QStringList files = dialog->selectedFiles();
            // A cancelled dialog may still have a folder selected, so the result is tested as well
            // as the list.
            if (result != QDialog::Accepted || files.isEmpty() || files.front().isEmpty()) {
                done(std::nullopt);
                return;
            }
            done(FolderPanelChoice{std::filesystem::path(files.front().toStdString()),
                                   checkbox != nullptr && checkbox->isChecked()});
        });
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->open();
        dialog->raise();
        dialog->activateWindow();
    }
};

class QtClipboard final : public Clipboard {
public:
    bool setText(const std::string& text) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard) return false;
        const QString value = qs(text);
        // Cleared first, so that an equal text left from an earlier copy cannot pass for success
        // in the comparison at the end.
        clipboard->clear(QClipboard::Clipboard);
        clipboard->setText(value, QClipboard::Clipboard);
        // X11 has a second clipboard, the selection pasted with the middle button; platforms
        // without it skip this.
        if (clipboard->supportsSelection()) clipboard->setText(value, QClipboard::Selection);
        return clipboard->text(QClipboard::Clipboard) == value;
    }
};

} // namespace

std::unique_ptr<AlertPresenter> makeQtAlertPresenter() { return std::make_unique<QtAlertPresenter>(); }
std::unique_ptr<FolderPanel> makeQtFolderPanel() { return std::make_unique<QtFolderPanel>(); }
std::unique_ptr<Clipboard> makeQtClipboard() { return std::make_unique<QtClipboard>(); }

} // namespace vo
