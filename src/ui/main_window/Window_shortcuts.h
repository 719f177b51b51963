#pragma once

#include <QObject>

#include <utility>
#include <vector>

class QAction;
class QWidget;

namespace Window_Shortcuts {

// Gives each action its key, as the window's own (the dialogs it opens keep their keys).
void Assign(QWidget* window, const std::vector<std::pair<QAction*, const char*>>& keys);

} // namespace Window_Shortcuts

// A line edit's own undo would change its text behind the record's back: the window's undo and
// redo keys pressed in a watched field go to the window's actions instead.
class Window_Undo_Keys : public QObject {
public:
    Window_Undo_Keys(QAction* undo, QAction* redo, QObject* parent);
    void Watch(QObject* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* Undo;
    QAction* Redo;
};
