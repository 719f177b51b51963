/*
 * Sorts file names by suffix and picks from a drop the local files of a known kind, using the same
 * test for both.
 */
#include "ui/main_window/Desktop_files.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace Desktop_Files {

Kind Kind_Of(const QString& name) {
    // Only the part after the last dot counts: "a.prj.bak" gives "bak" and so Other.
    const QString suffix = QFileInfo(name).suffix();
    if (suffix.compare(QLatin1String("prj"), Qt::CaseInsensitive) == 0)
        return Kind::Project;
    if (suffix.compare(QLatin1String("cmp"), Qt::CaseInsensitive) == 0)
        return Kind::Component;
    return Kind::Other;
}

QStringList Dropped(const QMimeData* data) {
    QStringList names;
    if (!data)
        return names;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && Kind_Of(url.toLocalFile()) != Kind::Other)
            names << url.toLocalFile();
    return names;
}

} // namespace Desktop_Files
