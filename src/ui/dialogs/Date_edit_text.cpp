/*
 * Converts stored date texts to QDate values and back, reserving one day, Blank_Date, to mean "no
 * date". Prepare makes that day an edit's minimum, so it has to run before the edit can show a
 * blank. Parse refuses that day and earlier ones, so a date it returns is never mistaken for a
 * blank.
 */
#include "ui/dialogs/Date_edit_text.h"

#include "prompts/Gbk_qt.h"

#include <QDateEdit>

#include <charconv>

namespace Date_Edit_Text {
namespace {

const QDate Blank_Date(1752, 9, 14);

std::optional<int> Number(std::string_view part, std::size_t max_digits) {
    if (part.empty() || part.size() > max_digits)
        return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars stops at the first character it cannot use: "1a" yields 1 with `end` short of the
    // part's end, and is refused here.
    if (ec != std::errc() || end != part.data() + part.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<QDate> Parse(const std::string& text) {
    const std::size_t first = text.find('-');
    const std::size_t second = first == std::string::npos ? first : text.find('-', first + 1);
    if (second == std::string::npos)
        return std::nullopt;
    std::string_view all(text);
    auto year = Number(all.substr(0, first), 4);
    // In "2024-3-15" the dashes are at 4 and 6, so the month is 6 - 4 - 1 = 1 character long and
    // the day starts at 7.
    auto month = Number(all.substr(first + 1, second - first - 1), 2);
    auto day = Number(all.substr(second + 1), 2);
    if (!year || !month || !day)
        return std::nullopt;
    QDate date(*year, *month, *day);
    if (!date.isValid() || date <= Blank_Date)
        return std::nullopt;
    return date;
}

void Prepare(QDateEdit* edit) {
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setMinimumDate(Blank_Date);
    // Qt draws this text in place of the minimum date; an empty text would switch that off, hence
    // the space.
    edit->setSpecialValueText(QStringLiteral(" "));
}

bool Show(QDateEdit* edit, const S_String& text) {
    auto date = Parse(text.str());
    edit->setDate(date ? *date : Blank_Date);
    return date.has_value();
}

bool Is_Blank(const QDateEdit* edit) {
    return edit->date() <= Blank_Date;
}

std::optional<std::string> Text(const QDateEdit* edit) {
    if (Is_Blank(edit))
        return std::nullopt;
    return edit->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

QString Error_Text(const S_String& text) {
    return QStringLiteral("'%1' is not a valid date").arg(Qt_From_Gbk(text.str()));
}

} // namespace Date_Edit_Text
