#pragma once

#include <QApplication>

// The application object: an error that no handler caught is shown in the standard error box
// and the event loop goes on, so the window stays usable.
class Guarded_Application : public QApplication {
    Q_OBJECT
public:
    Guarded_Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
