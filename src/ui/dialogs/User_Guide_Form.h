#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QTextBrowser;

// The user guide (docs/使用说明.md with its pictures) rendered inside the program; a window of
// its own, so the guide stays open beside the main window.
class TUser_Guide_Form : public QDialog {
    Q_OBJECT
public:
    explicit TUser_Guide_Form(QWidget* parent = nullptr);

    // Where the guide is looked for: docs/ in the home folder, beside the executable, and in the
    // installed share folder.
    static QStringList Guide_Candidates();
    static QString Guide_File(); // the first that exists, or empty

    // Shows the guide; "没有找到使用说明" when none is there.
    void Show_Guide();

    QTextBrowser* Browser;
};
