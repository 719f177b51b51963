#pragma once

#include <QByteArray>

// The CJK faces draw an ideograph and its radical form (页 and ⻚, 工 and ⼯) with one glyph, and
// the PDF writer names the radical in the text map, so a mailed report cannot be searched for
// "工程". This puts the ideograph back into the text maps of a finished PDF, in place: the codes
// keep their length, so no offset in the file moves.
namespace Report_Pdf_Text_Map {

// Returns the number of codes replaced; a PDF without such codes is left as it is.
int Fix_Radicals(QByteArray& pdf);

// The ideograph drawn with the same glyph as `radical`, or 0 when there is none.
char32_t Ideograph_For(char32_t radical);

} // namespace Report_Pdf_Text_Map
