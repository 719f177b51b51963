#pragma once

#include "model/S_string.h"

#include <QDate>

#include <optional>
#include <string>

class QDateEdit;

// Records hold dates as "yyyy-mm-dd" texts; the date edits show and return dates.
namespace Date_Edit_Text {

// "yyyy-mm-dd" with "-" as separator (one or two digit month and day accepted); empty when the
// text is no valid date.
std::optional<QDate> Parse(const std::string& text);

// Makes the edit able to show "no date" (its minimum, drawn blank) and shows yyyy-MM-dd.
void Prepare(QDateEdit* edit);

// Shows the record's date; a text that is no date leaves the edit blank and returns false.
bool Show(QDateEdit* edit, const S_String& text);

// The date as stored, "yyyy-mm-dd"; none while the edit is blank, so the record keeps its text
// rather than receiving a made-up date.
std::optional<std::string> Text(const QDateEdit* edit);
bool Is_Blank(const QDateEdit* edit);

// The box text for a date that does not parse.
QString Error_Text(const S_String& text);

} // namespace Date_Edit_Text
