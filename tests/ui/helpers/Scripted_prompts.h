#pragma once

#include "prompts/Ui_Prompts.h"

#include <QQueue>
#include <QStringList>

// A prompt service for tests: records every text shown and answers from queues.
// An empty queue answers No (questions) or cancel (file dialogs).
class Scripted_Prompts : public Ui_Prompts {
public:
    Scripted_Prompts() { Ui_Prompts::Install(this); }
    ~Scripted_Prompts() override { Ui_Prompts::Install(nullptr); }

    void Message(const QString& text) override { Shown << text; }
    Answer Question(const QString& caption, const QString& text, bool with_cancel) override {
        Shown << text;
        Captions << caption;
        With_Cancel << with_cancel;
        return Answers.isEmpty() ? Answer::No : Answers.dequeue();
    }
    QStringList Open_File_Names(const QString&, const QString& filter, bool) override {
        Filters << filter;
        return Open_Names.isEmpty() ? QStringList() : Open_Names.dequeue();
    }
    QString Save_File_Name(const QString&, const QString& filter, const QString&) override {
        Filters << filter;
        return Save_Names.isEmpty() ? QString() : Save_Names.dequeue();
    }
    void Error_Box(const QString& text) override { Errors << text; }

    QStringList Shown;
    QStringList Captions;
    QList<bool> With_Cancel; // per question: offered 取消 besides 是 and 否
    QStringList Filters;
    QStringList Errors;
    QQueue<Answer> Answers;
    QQueue<QStringList> Open_Names;
    QQueue<QString> Save_Names;
};
