#pragma once

#include <QString>

class R_Component;
struct Batch_Report_Texts;

// The pictures a template asks for with {{测区强度图}}: the chart drawn as at print resolution
// (three times the layout's 96 dpi), as a PNG data URL the report kit shows as an image. Empty when
// there is nothing to draw (a component never evaluated) or no chart can be drawn here (no
// widget application, or a build without charts); an empty field hides its <!--if--> section.
namespace Report_Chart_Picture {

// Layout size of the picture in the report (96-dpi units), and the factor it is drawn at.
constexpr int Width = 640, Height = 250, Scale = 3; // as Report_Template::Picture_Width/Height

QString Area_Chart(const R_Component& component, bool stale);
// {{批测区强度图}}: the histogram of a batch's pooled area strengths; empty for a batch of none.
QString Batch_Chart(const Batch_Report_Texts& batch);

} // namespace Report_Chart_Picture
