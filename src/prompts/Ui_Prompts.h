#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every message box, question and file dialog of the program goes through this service, so tests
// can script the answers. Filters use the form "描述(*.ext)|*.ext" (pairs separated by "|").
class Ui_Prompts {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Ui_Prompts() = default;

    // A plain box with an OK button.
    virtual void Message(const QString& text) = 0;
    // A question box with Yes/No, or Yes/No/Cancel when `with_cancel`. Dismissing it (Esc, the
    // close box) answers Cancel in both kinds, never No: "no" is the user's word, not a default.
    virtual Answer Question(const QString& caption, const QString& text, bool with_cancel) = 0;
    // Chosen file names (empty when cancelled).
    virtual QStringList Open_File_Names(const QString& caption, const QString& filter, bool multiple) = 0;
    // The chosen file name, empty when cancelled. The dialog never asks about overwriting:
    // the commands ask themselves.
    virtual QString Save_File_Name(const QString& caption, const QString& filter,
                                   const QString& suggested = QString()) = 0;
    // The standard error box for an error no handler caught.
    virtual void Error_Box(const QString& text) = 0;

    // The service in use; the real one until a test installs its own.
    static Ui_Prompts& Get();
    // Installs a service (not owned); null restores the real one.
    static void Install(Ui_Prompts* prompts);
};

// The real service on QMessageBox and QFileDialog.
class Ui_Prompts_Real : public Ui_Prompts {
public:
    void Message(const QString& text) override;
    Answer Question(const QString& caption, const QString& text, bool with_cancel) override;
    QStringList Open_File_Names(const QString& caption, const QString& filter, bool multiple) override;
    QString Save_File_Name(const QString& caption, const QString& filter, const QString& suggested) override;
    void Error_Box(const QString& text) override;

    // "测强曲线(*.cur)|*.cur" to Qt's "测强曲线(*.cur)".
    static QString Qt_Filter(const QString& filter);
};
