/*
 * Splits an HTML template into header, footer, detail band and the text around the band, then
 * fills those parts with values. Parse must succeed first: it checks size and nesting, cuts the
 * marked parts out of the text and collects the field names that a feed has to supply. The Compose
 * methods only read the stored parts, so one parsed template can produce many pages. They all go
 * through Fill, which resolves the optional sections before it replaces fields.
 */
#include "reports/Report_Template.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

const QString Report_Template::Page_Number_Field = QStringLiteral("页码");
const QString Report_Template::Page_Count_Field = QStringLiteral("总页数");

namespace {

// These markers are matched literally, so extra spaces or other letter case make them ordinary
// comments.
const QString Header_Open = QStringLiteral("<!--page-header-->");
const QString Header_Close = QStringLiteral("<!--/page-header-->");
const QString Footer_Open = QStringLiteral("<!--page-footer-->");
const QString Footer_Close = QStringLiteral("<!--/page-footer-->");
const QString Band_Open = QStringLiteral("<!--detail-->");
const QString Band_Close = QStringLiteral("<!--/detail-->");

// A name has 1 to 64 characters without braces or angle brackets, and the lazy match drops spaces
// around it: "{{ 页码 }}" gives 页码. Anything that does not fit stays in the page as plain text.
const QRegularExpression& Field_Pattern() {
    static const QRegularExpression pattern(QStringLiteral("\\{\\{\\s*([^{}<>]{1,64}?)\\s*\\}\\}"));
    return pattern;
}

// An optional section, printed only when its field is not empty: <!--if 字段名-->…<!--/if-->.
const QString If_Close = QStringLiteral("<!--/if-->");

const QRegularExpression& If_Open_Pattern() {
    static const QRegularExpression pattern(QStringLiteral("<!--if\\s+([^{}<>]{1,64}?)\\s*-->"));
    return pattern;
}

// The template's names in the order met, each once; the set keeps adding linear.
struct Name_List {
    // Refers to the template's own list, so Add writes straight into it.
    QStringList& Names;
    QSet<QString> Seen;
    void Add(const QString& name) {
        if (!Seen.contains(name)) {
            Seen.insert(name);
            Names << name;
        }
    }
};

// Sections must close within the part they open in, and do not nest. Their field names join
// the template's, so the feed fills them even when the section holds no {{field}} of its own.
bool Check_Sections(const QString& part, Name_List& names, int& sections, QString* error) {
    qsizetype at = 0;
    for (;;) {
        const auto open = If_Open_Pattern().match(part, at);
        const qsizetype close = part.indexOf(If_Close, at);
        // No opening is left, or a closing marker comes before the next one. The part is good only
        // if no closing marker remains either.
        if (!open.hasMatch() || (close >= 0 && close < open.capturedStart())) {
            if (close < 0)
                return true;
            if (error)
                *error = If_Close + QStringLiteral(" without <!--if name-->");
            return false;
        }
        const auto next = If_Open_Pattern().match(part, open.capturedEnd());
        // Another opening before the closing marker would be a nested section: "<!--if a-->x<!--if
        // b-->y<!--/if-->" is refused here.
        if (close < 0 || (next.hasMatch() && next.capturedStart() < close)) {
            if (error)
                *error = open.captured(0) + QStringLiteral(" must be closed by ") + If_Close +
                         QStringLiteral(" before another section and in the same part");
            return false;
        }
        // The counter belongs to Parse and runs on through all parts, so the bound holds for the
        // whole template.
        if (++sections > Report_Template::Max_Sections) {
            if (error)
                *error = QStringLiteral("more than %1 <!--if--> sections").arg(Report_Template::Max_Sections);
            return false;
        }
        names.Add(open.captured(1));
        at = close + If_Close.size();
    }
}

// One pass from left to right: "x<!--if a-->1<!--/if-->y" becomes "x1y" when a has a value and
// "xy" when it is empty or unknown. Kept text is not searched for further sections, which suffices
// because Parse refuses nested ones.
QString Resolve_Sections(const QString& html, const Report_Template::Values& values) {
    if (!html.contains(QStringLiteral("<!--if")))
        return html;
    QString out;
    qsizetype at = 0;
    for (;;) {
        const auto open = If_Open_Pattern().match(html, at);
        if (!open.hasMatch())
            break;
        const qsizetype close = html.indexOf(If_Close, open.capturedEnd());
        if (close < 0)
            break; // Parse refuses such text
        out += html.mid(at, open.capturedStart() - at);
        if (!values.value(open.captured(1)).isEmpty())
            out += html.mid(open.capturedEnd(), close - open.capturedEnd());
        at = close + If_Close.size();
    }
    return out + html.mid(at);
}

bool Holds_Marker(const QString& part) {
    for (const QString* m :
         {&Header_Open, &Header_Close, &Footer_Open, &Footer_Close, &Band_Open, &Band_Close}) {
        if (part.contains(*m))
            return true;
    }
    return false;
}

QString Collect_Styles(const QString& text) {
    static const QRegularExpression style(QStringLiteral("<style[^>]*>(.*?)</style>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    QString out;
    for (auto it = style.globalMatch(text); it.hasNext();)
        out += it.next().captured(1) + '\n';
    return out;
}

// Elements whose end tag HTML lets a template leave out, and elements that hold nothing: neither
// counts towards the nesting, which Qt's layout follows by recursion.
bool Does_Not_Nest(QStringView name) {
    static const QSet<QString> names = {
        "p",     "li",       "dt",   "dd",   "tr",   "td",     "th",    "option", "thead", "tbody",
        "tfoot", "colgroup", "html", "head", "body", "br",     "img",   "hr",     "meta",  "link",
        "input", "col",      "area", "base", "wbr",  "source", "param", "embed",  "track", "!doctype"};
    return names.contains(name.toString().toLower());
}

// Lines no longer than the bound, and elements nested no deeper than theirs: a template past
// them takes Qt's layout minutes or its stack.
bool Check_Shape(const QString& text, QString* error) {
    qsizetype line_start = 0;
    int depth = 0, tables = 0, cells = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == '\n') {
            line_start = i + 1;
            continue;
        }
        // The position counts from 0, so a line of exactly 65536 characters passes and one more is
        // refused.
        if (i - line_start >= Report_Template::Max_Line_Chars) {
            if (error)
                *error =
                    QStringLiteral("a line longer than %1 characters").arg(Report_Template::Max_Line_Chars);
            return false;
        }
        if (c != '<' || i + 1 >= n)
            continue;
        // Comments are skipped whole, so tags inside them count neither as cells nor as nesting.
        if (text.mid(i, 4) == QStringLiteral("<!--")) {
            const qsizetype end = text.indexOf(QStringLiteral("-->"), i + 4);
            if (end < 0)
                break;
            // A comment may span lines: the line count goes on from its last line.
            const qsizetype last_break = text.lastIndexOf('\n', end);
            if (last_break > i)
                line_start = last_break + 1;
            // Lands on the closing '>', and the loop's own step moves past it.
            i = end + 2;
            continue;
        }
        const bool closing = text[i + 1] == '/';
        qsizetype at = i + (closing ? 2 : 1);
        const qsizetype name_start = at;
        // Accepting '!' lets "<!doctype" be read as a name. A '<' followed by anything else, such
        // as a space, is treated as text.
        while (at < n && (text[at].isLetterOrNumber() || text[at] == '!'))
            ++at;
        if (at == name_start)
            continue;
        const QStringView name = QStringView(text).mid(name_start, at - name_start);
        const qsizetype end = text.indexOf('>', at);
        const bool self_closing = end > 0 && text[end - 1] == '/';
        const bool table = name.compare(QStringLiteral("table"), Qt::CaseInsensitive) == 0;
        // Cells are counted before the nesting test below, which skips td and th because their end
        // tags are optional.
        if (!closing &&
            (name.compare(QStringLiteral("td"), Qt::CaseInsensitive) == 0 ||
             name.compare(QStringLiteral("th"), Qt::CaseInsensitive) == 0) &&
            ++cells > Report_Template::Max_Cells) {
            if (error)
                *error = QStringLiteral("more than %1 table cells").arg(Report_Template::Max_Cells);
            return false;
        }
        if (Does_Not_Nest(name) || self_closing)
            continue;
        if (closing) {
            // Held at zero, so that stray end tags cannot build up a negative depth and make room
            // for deeper nesting later.
            depth = std::max(0, depth - 1);
            if (table)
                tables = std::max(0, tables - 1);
            continue;
        }
        // A table counts in both depths: the 17th table inside one another is refused, as is the
        // 201st open element of any kind.
        if (++depth > Report_Template::Max_Depth || (table && ++tables > Report_Template::Max_Table_Depth)) {
            if (error)
                *error =
                    table && tables > Report_Template::Max_Table_Depth
                        ? QStringLiteral("tables nested deeper than %1").arg(Report_Template::Max_Table_Depth)
                        : QStringLiteral("elements nested deeper than %1").arg(Report_Template::Max_Depth);
            return false;
        }
    }
    return true;
}

} // namespace

// Cuts one marked part out of `text` and leaves in `start` the place where it stood.
// "A<!--detail-->B<!--/detail-->C" gives the part "B", the text "AC" and start 1. A part that is
// absent is no error: start is then -1 and `part` stays untouched.
bool Report_Template::Take_Part(QString& text, const QString& open, const QString& close, QString& part,
                                qsizetype& start, QString* error) {
    start = text.indexOf(open);
    bool found = start >= 0;
    // A closing marker before the opening one is a stray, whatever follows.
    const qsizetype first_close = text.indexOf(close);
    if (found && first_close >= 0 && first_close < start) {
        if (error)
            *error = close + QStringLiteral(" before ") + open;
        return false;
    }
    if (!found) {
        if (!text.contains(close))
            return true;
        if (error)
            *error = close + QStringLiteral(" without ") + open;
        return false;
    }
    qsizetype end = text.indexOf(close, start + open.size());
    // Refuses a missing closing marker and also a second opening or closing one, so each part
    // occurs at most once.
    if (end < 0 || text.indexOf(open, start + open.size()) >= 0 ||
        text.indexOf(close, end + close.size()) >= 0) {
        if (error)
            *error = open + QStringLiteral(" must be closed exactly once");
        return false;
    }
    part = text.mid(start + open.size(), end - start - open.size());
    // Checked before the part is removed, since the later searches look only at the remaining text
    // and would miss a marker inside it.
    if (Holds_Marker(part)) {
        if (error)
            *error = open + QStringLiteral(" holds another part");
        return false;
    }
    text.remove(start, end + close.size() - start);
    return true;
}

bool Report_Template::Parse(const QByteArray& utf8, QString* error) {
    *this = Report_Template();
    QStringDecoder decoder(QStringConverter::Utf8);
    QString text = decoder(utf8);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("not UTF-8 text");
        return false;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (!Check_Shape(text, error))
        return false;
    qsizetype at = -1;
    if (!Take_Part(text, Header_Open, Header_Close, Page_Header, at, error))
        return false;
    if (!Take_Part(text, Footer_Open, Footer_Close, Page_Footer, at, error))
        return false;
    // The band is taken last because its offset splits the text below; removing the header or
    // footer afterwards would shift that offset.
    if (!Take_Part(text, Band_Open, Band_Close, Band, at, error))
        return false;
    // Without a band the whole body becomes Before_Band, and the records then add nothing to it.
    Has_Band = at >= 0;
    Before_Band = Has_Band ? text.left(at) : text;
    After_Band = Has_Band ? text.mid(at) : QString();
    Styles = Collect_Styles(text);
    Name_List names{Names, {}};
    int sections = 0, fields = 0;
    // Each part is checked on its own, so a section opened before the band and closed after it is
    // refused. This order also decides the order of Names; within a part, section names come
    // before field names.
    for (const QString* part : {&Page_Header, &Before_Band, &Band, &After_Band, &Page_Footer}) {
        if (!Check_Sections(*part, names, sections, error)) {
            *this = Report_Template();
            return false;
        }
        for (auto it = Field_Pattern().globalMatch(*part); it.hasNext();) {
            QString name = it.next().captured(1);
            // Counts every occurrence, repeated names and page fields included, because each one
            // costs work when filling.
            if (++fields > Max_Fields) {
                if (error)
                    *error = QStringLiteral("more than %1 {{fields}}").arg(Max_Fields);
                *this = Report_Template();
                return false;
            }
            if (name != Page_Number_Field && name != Page_Count_Field)
                names.Add(name);
        }
    }
    return true;
}

bool Report_Template::Is_Picture_Field(const QString& name) {
    return name == QStringLiteral("测区强度图") || name == QStringLiteral("批测区强度图");
}

namespace {

// The value goes into the src attribute unescaped, so after the prefix only base64 characters
// pass. The test below 128 is needed because isLetterOrNumber also accepts letters such as Chinese
// ones.
bool Is_Png_Url(const QString& value) {
    static const QString head = QStringLiteral("data:image/png;base64,");
    if (!value.startsWith(head))
        return false;
    for (qsizetype i = head.size(); i < value.size(); ++i) {
        const QChar c = value[i];
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '+' && c != '/' && c != '=')
            return false;
    }
    return true;
}

// A field's value as the page shows it: text escaped; the picture field's image as an image.
QString Field_Html(const QString& name, const QString& value) {
    if (Report_Template::Is_Picture_Field(name) && Is_Png_Url(value))
        return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
            .arg(value)
            .arg(Report_Template::Picture_Width)
            .arg(Report_Template::Picture_Height);
    return value.toHtmlEscaped();
}

} // namespace

// Sections are resolved on the template text before values go in, and inserted values are not
// scanned again: a value containing "{{x}}" prints just so. "<b>{{n}}</b>" with n = "3<4" gives
// "<b>3&lt;4</b>".
QString Report_Template::Fill(const QString& section_html, const Values& values) {
    const QString html = Resolve_Sections(section_html, values);
    QString out;
    qsizetype last = 0;
    for (auto it = Field_Pattern().globalMatch(html); it.hasNext();) {
        auto m = it.next();
        out += html.mid(last, m.capturedStart() - last);
        out += Field_Html(m.captured(1), values.value(m.captured(1)));
        last = m.capturedEnd();
    }
    out += html.mid(last);
    return out;
}

// Two records give before, band, band, after; no records give just before and after. The band sees
// only its own record, not `first`.
QString Report_Template::Compose_Body(const Values& first, const QList<Values>& records) const {
    QString out = Fill(Before_Band, first);
    for (const Values& record : records)
        out += Fill(Band, record);
    return out + Fill(After_Band, first);
}

namespace {

// Works on its own copy, so the caller's values stay as they were; page entries already among them
// are replaced.
Report_Template::Values With_Pages(Report_Template::Values values, int page, int pages) {
    values.insert(Report_Template::Page_Number_Field, QString::number(page));
    values.insert(Report_Template::Page_Count_Field, QString::number(pages));
    return values;
}

} // namespace

QString Report_Template::Compose_Header(const Values& first, int page, int pages) const {
    return Fill(Page_Header, With_Pages(first, page, pages));
}

// For page 2 of 5, "{{页码}}/{{总页数}}" becomes "2/5".
QString Report_Template::Compose_Footer(const Values& first, int page, int pages) const {
    return Fill(Page_Footer, With_Pages(first, page, pages));
}
