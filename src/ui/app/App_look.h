#pragma once

class QIcon;
class QString;
class QColor;

// The program's look: Qt's Fusion style with a calm blue palette.
namespace App_Look {

void Apply();

// A toolbar image: the desktop theme's icon when it has one, else a small drawn badge.
QIcon Icon(const char* theme_name, const QString& glyph, const QColor& colour);
// The same with one of Qt's standard images before the drawn badge.
QIcon Icon(const char* theme_name, int standard_pixmap);

} // namespace App_Look
