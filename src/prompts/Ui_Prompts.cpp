/*
 * Supplies the program's dialogs through one replaceable service. Callers reach it through Get,
 * which prefers an installed object and otherwise returns the built-in one, whose methods open
 * modal Qt boxes over the active window.
 */
#include "prompts/Ui_Prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Not owned: whoever installs an object must keep it alive until it is replaced or null is
// installed.
Ui_Prompts* Installed = nullptr;

QWidget* Parent() { return QApplication::activeWindow(); }

QString Title() { return QApplication::applicationName(); }
} // namespace

Ui_Prompts& Ui_Prompts::Get() {
    static Ui_Prompts_Real real;
    return Installed ? *Installed : real;
}

void Ui_Prompts::Install(Ui_Prompts* prompts) { Installed = prompts; }

void Ui_Prompts_Real::Message(const QString& text) {
    QMessageBox::information(Parent(), Title(), text, QMessageBox::Ok);
}

Ui_Prompts::Answer Ui_Prompts_Real::Question(const QString& caption, const QString& text, bool with_cancel) {
    QMessageBox box(QMessageBox::Question, caption, text,
                    with_cancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                : QMessageBox::Yes | QMessageBox::No,
                    Parent());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    if (with_cancel) {
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    } else {
        // Without a Cancel button Qt would take Esc and the close box for No; a hidden one takes
        // them instead, so dismissing the box is told apart from answering it.
        box.addButton(QMessageBox::Cancel)->hide();
    }
    // The default branch takes Cancel, including the hidden button's, so both kinds of box report
    // a dismissal alike.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

// Turns description and pattern pairs into Qt's ";;" list. "A|*.a|B(*.b)|*.b" becomes "A
// (*.a);;B(*.b)": the pattern is added only where the description has no parenthesis.
QString Ui_Prompts_Real::Qt_Filter(const QString& filter) {
    QStringList parts = filter.split('|');
    QStringList out;
    // Needs a full pair, so a trailing part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        if (!label.contains('(')) label += " (" + parts[i + 1] + ")";
        out << label;
    }
    // Text without any "|" yields no pair and is passed on as it stands.
    if (out.isEmpty()) out << filter;
    return out.join(";;");
}

QStringList Ui_Prompts_Real::Open_File_Names(const QString& caption, const QString& filter, bool multiple) {
    if (multiple) return QFileDialog::getOpenFileNames(Parent(), caption, QString(), Qt_Filter(filter));
    QString name = QFileDialog::getOpenFileName(Parent(), caption, QString(), Qt_Filter(filter));
    return name.isEmpty() ? QStringList() : QStringList{name};
}

QString Ui_Prompts_Real::Save_File_Name(const QString& caption, const QString& filter, const QString& suggested) {
    return QFileDialog::getSaveFileName(Parent(), caption, suggested, Qt_Filter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void Ui_Prompts_Real::Error_Box(const QString& text) {
    QMessageBox::critical(Parent(), Title(), text, QMessageBox::Ok);
}
