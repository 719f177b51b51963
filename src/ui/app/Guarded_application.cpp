/*
 * Wraps Qt's delivery of an event in a catch, so an exception from a handler ends as an error box
 * and the event is reported as not handled.
 */
#include "ui/app/Guarded_application.h"

#include "prompts/Ui_Prompts.h"

#include <exception>

Guarded_Application::Guarded_Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Guarded_Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        Ui_Prompts::Get().Error_Box(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        Ui_Prompts::Get().Error_Box(QStringLiteral("未知错误"));
    }
    return false;
}
