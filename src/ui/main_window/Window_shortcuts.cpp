/*
 * Gives the window's actions their keys and keeps watched fields from claiming undo and redo. Qt
 * first sends the focused widget a ShortcutOverride, and a field that accepts it gets the key as
 * ordinary input, so the filter stops that event before the field sees it.
 */
#include "ui/main_window/Window_shortcuts.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace Window_Shortcuts {

void Assign(QWidget* window, const std::vector<std::pair<QAction*, const char*>>& keys) {
    for (const auto& [action, key] : keys) {
        action->setShortcut(QKeySequence(QString::fromLatin1(key)));
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only for an action attached to a widget; one the window already has
        // keeps its place.
        if (!window->actions().contains(action))
            window->addAction(action);
    }
}

} // namespace Window_Shortcuts

Window_Undo_Keys::Window_Undo_Keys(QAction* undo, QAction* redo, QObject* parent)
    : QObject(parent), Undo(undo), Redo(redo) {}

void Window_Undo_Keys::Watch(QObject* field) {
    field->installEventFilter(this);
}

bool Window_Undo_Keys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        // Ignored, the override lets the window's shortcut take the key.
        if (pressed == Undo->shortcut() || pressed == Redo->shortcut()) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
