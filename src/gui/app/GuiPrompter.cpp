/*
 * Builds a modal QMessageBox for a prompt: title, text and icon first, then the buttons its button
 * set asks for, then a blocking exec(). Where there is a choice, the answer is read from the
 * button clicked and not from the result of exec(), because the buttons are custom ones. No state
 * outlives the call.
 */
#include "GuiPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace wbq::gui {

PromptAnswer GuiPrompter::show(const Prompt& prompt) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(prompt.title);
    box.setText(prompt.text);
    switch (prompt.icon) {
    case PromptIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case PromptIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case PromptIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case PromptIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    if (prompt.buttons == PromptButtons::YesNoAll) {
        QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        QPushButton* yesAll = box.addButton(QStringLiteral("Ja für &alle"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
        QPushButton* noAll = box.addButton(QStringLiteral("Nein für a&lle"), QMessageBox::NoRole);
        // Enter gives Yes only when the prompt asks for exactly that; a default of YesToAll, for
        // instance, still puts Enter on No.
        box.setDefaultButton(prompt.defaultAnswer == PromptAnswer::Yes ? yes : no);
        // Escape and closing the box count as a click on No, which is also what the chain below
        // ends in when no other button matches.
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes      ? PromptAnswer::Yes
               : box.clickedButton() == yesAll ? PromptAnswer::YesToAll
               : box.clickedButton() == noAll  ? PromptAnswer::NoToAll
                                               : PromptAnswer::No;
    }
    if (prompt.buttons == PromptButtons::YesNo) {
        QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
        box.setDefaultButton(prompt.defaultAnswer == PromptAnswer::Yes ? yes : no);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? PromptAnswer::Yes : PromptAnswer::No;
    }
    // Other button sets get a single OK, and the answer is Ok however the box is closed.
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
    return PromptAnswer::Ok;
}

} // namespace wbq::gui
