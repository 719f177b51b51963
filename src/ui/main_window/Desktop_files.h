#pragma once

#include <QStringList>

class QMimeData;

// Files the desktop hands the window (the command line, a drop): projects are opened, component
// files imported, anything else refused with a message.
namespace Desktop_Files {

enum class Kind { Project, Component, Other };

// By the name's suffix, in any case: *.prj and *.cmp.
Kind Kind_Of(const QString& name);
// The local project and component files of a drag; empty when it brings none.
QStringList Dropped(const QMimeData* data);

} // namespace Desktop_Files
