#pragma once

class QIcon;
class QString;
class QColor;

// The program's look: Qt's Fusion style with a calm blue palette.
namespace App_Look {

void Apply();

// Toolbar images, the same on every desktop: a small drawn badge, or one of Qt's standard images.
// The desktop's icon theme is not searched: a search tries every folder of the theme for every
// name, and at start-up that cost several times what drawing the window does.
QIcon Icon(const QString& glyph, const QColor& colour);
// A standard image; where Qt's style makes it from its own files, only the size drawn is read.
QIcon Icon(int standard_pixmap);
// The same standard image, read only when it is first drawn: for windows that start hidden.
QIcon Icon_Later(int standard_pixmap);

} // namespace App_Look
