/*
 * Drives real Qt dialogs from the test's own thread. Each dialog test starts a request, which
 * returns at once, then runs events until the window is visible, inspects its widgets, and clicks
 * or closes it as a user would. The answer arrives through a callback that fills an optional
 * captured by reference, so a second wait is needed before it is read. The clipboard test needs no
 * waiting and reads the text straight back through Qt.
 */
#include "platform/Alerts.h"
#include "platform/Clipboard.h"
#include "platform/FolderPanel.h"

#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vo {
namespace {

// Returns the first visible top-level widget of the type, or null. Hidden ones are skipped so that
// a dialog already closed but not yet deleted is not mistaken for the new one.
template <typename T> T* findTopLevel() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    }
    return nullptr;
}

TEST(QtAlertPresenter, ShowsTheTextsAndAnswersWithTheClickedButtonWithoutBlocking) {
    auto presenter = makeQtAlertPresenter();
    std::optional<int> answer;
    presenter->present(
        {AlertRequest::Style::warning, "That is not Codex's folder", "Choose ~/.codex.", {"Choose Again", "Cancel"}},
        [&](int button) { answer = button; });
    EXPECT_FALSE(answer); // returned while the alert is up
    QMessageBox* box = nullptr;
    // The predicate also stores the box it finds, so the pointer is set once the wait succeeds.
    ASSERT_TRUE(test::waitUntil([&] { return (box = findTopLevel<QMessageBox>()) != nullptr; }));
    EXPECT_EQ(box->text(), "That is not Codex's folder");
    EXPECT_EQ(box->informativeText(), "Choose ~/.codex.");
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    ASSERT_EQ(box->buttons().size(), 2);
    EXPECT_EQ(box->defaultButton()->text(), "Choose Again");
    // The button is found by its text because QMessageBox may arrange buttons in another order
    // than the request. The answer is the index in the request's list, so Cancel gives 1.
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == "Cancel") b->click();
    }
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, 1);
}

TEST(QtAlertPresenter, ShowsMarkupFromOutsideAsItsCharacters) {
    auto presenter = makeQtAlertPresenter();
    std::optional<int> answer;
    presenter->present({AlertRequest::Style::informational, "<h1>Bot</h1> is wired", "<b>~/x</b>", {"OK"}},
                       [&](int button) { answer = button; });
    QMessageBox* box = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (box = findTopLevel<QMessageBox>()) != nullptr; }));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    // The informative text has a label of its own inside the box, reachable only by Qt's internal
    // object name, so its format is checked separately from the main text's.
    auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(informative, nullptr);
    EXPECT_EQ(informative->textFormat(), Qt::PlainText);
    box->buttons().front()->click();
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
}

TEST(QtAlertPresenter, ShowsAnAmpersandInAButtonTitleAsItself) {
    auto presenter = makeQtAlertPresenter();
    std::optional<int> answer;
    presenter->present({AlertRequest::Style::informational, "Create the folder?", "", {"Create & Connect", "Cancel"}},
                       [&](int button) { answer = button; });
    QMessageBox* box = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (box = findTopLevel<QMessageBox>()) != nullptr; }));
    // "&&" is Qt's escape for a shown ampersand; a lone "&" would be taken as a mnemonic and vanish.
    EXPECT_EQ(box->defaultButton()->text(), "Create && Connect");
    box->defaultButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, 0);
}

TEST(QtFolderPanel, CarriesTheMessageAndCheckboxAndReportsThePick) {
    test::TempDir tmp;
    std::filesystem::create_directories(tmp.path() / ".hermes");
    auto panel = makeQtFolderPanel();
    // The outer optional tells whether the callback has run; the inner one is empty when the user
    // cancelled.
    std::optional<std::optional<FolderPanelChoice>> answer;
    panel->choose({"Connect Hermes", "Choose the ~/.hermes folder.", "Allow & Connect", tmp.path() / ".hermes",
                   std::string("Also approve"), true},
                  [&](std::optional<FolderPanelChoice> c) { answer = c; });
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (dialog = findTopLevel<QFileDialog>()) != nullptr; }));
    auto* checkbox = dialog->findChild<QCheckBox*>();
    ASSERT_NE(checkbox, nullptr);
    EXPECT_EQ(checkbox->text(), "Also approve");
    EXPECT_TRUE(checkbox->isChecked());
    bool messageShown = false;
    // A file dialog has labels of its own, so all are searched for one that has both the message
    // and the plain text format.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        messageShown |= label->text() == "Choose the ~/.hermes folder." && label->textFormat() == Qt::PlainText;
    EXPECT_TRUE(messageShown);
    // The box started checked, so an unchecked result proves that the answer carries its final
    // state rather than the requested one.
    checkbox->setChecked(false);
    dialog->selectFile(QString::fromStdString((tmp.path() / ".hermes").string()));
    // QFileDialog makes accept() protected while QDialog has it public. The call is virtual, so
    // the file dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->folder, tmp.path() / ".hermes");
    EXPECT_FALSE((*answer)->checkboxOn);

    // Without the reset, the outer optional would still hold the first answer and the last wait
    // would end at once.
    answer.reset();
    panel->choose({"Connect Codex", "m", "Allow & Connect", tmp.path(), std::nullopt, true},
                  [&](std::optional<FolderPanelChoice> c) { answer = c; });
    ASSERT_TRUE(test::waitUntil([&] { return (dialog = findTopLevel<QFileDialog>()) != nullptr; }));
    // Cancelling still has to call back, with an empty choice, so that the caller learns the panel
    // is gone.
    dialog->reject();
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->has_value());
}

TEST(QtClipboard, ReplacesTheClipboardText) {
    auto clipboard = makeQtClipboard();
    EXPECT_TRUE(clipboard->setText("Wire Vivad Ozuv into Codex"));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Wire Vivad Ozuv into Codex");
}

} // namespace
} // namespace vo
