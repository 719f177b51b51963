#include "reports/Report_Template.h"

#include <QRegularExpression>
#include <QStringDecoder>

const QString Report_Template::Page_Number_Field = QStringLiteral("页码");
const QString Report_Template::Page_Count_Field = QStringLiteral("总页数");

namespace {

const QString Header_Open = QStringLiteral("<!--page-header-->");
const QString Header_Close = QStringLiteral("<!--/page-header-->");
const QString Footer_Open = QStringLiteral("<!--page-footer-->");
const QString Footer_Close = QStringLiteral("<!--/page-footer-->");
const QString Band_Open = QStringLiteral("<!--detail-->");
const QString Band_Close = QStringLiteral("<!--/detail-->");

const QRegularExpression& Field_Pattern() {
    static const QRegularExpression pattern(QStringLiteral("\\{\\{\\s*([^{}<>]{1,64}?)\\s*\\}\\}"));
    return pattern;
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

} // namespace

bool Report_Template::Take_Part(QString& text, const QString& open, const QString& close, QString& part,
                                qsizetype& start, QString* error) {
    start = text.indexOf(open);
    bool found = start >= 0;
    if (!found) {
        if (!text.contains(close))
            return true;
        if (error)
            *error = close + QStringLiteral(" without ") + open;
        return false;
    }
    qsizetype end = text.indexOf(close, start + open.size());
    if (end < 0 || text.indexOf(open, start + open.size()) >= 0 ||
        text.indexOf(close, end + close.size()) >= 0) {
        if (error)
            *error = open + QStringLiteral(" must be closed exactly once");
        return false;
    }
    part = text.mid(start + open.size(), end - start - open.size());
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
    qsizetype at = -1;
    if (!Take_Part(text, Header_Open, Header_Close, Page_Header, at, error))
        return false;
    if (!Take_Part(text, Footer_Open, Footer_Close, Page_Footer, at, error))
        return false;
    if (!Take_Part(text, Band_Open, Band_Close, Band, at, error))
        return false;
    Has_Band = at >= 0;
    Before_Band = Has_Band ? text.left(at) : text;
    After_Band = Has_Band ? text.mid(at) : QString();
    Styles = Collect_Styles(text);
    for (const QString* part : {&Page_Header, &Before_Band, &Band, &After_Band, &Page_Footer}) {
        for (auto it = Field_Pattern().globalMatch(*part); it.hasNext();) {
            QString name = it.next().captured(1);
            if (name != Page_Number_Field && name != Page_Count_Field && !Names.contains(name))
                Names << name;
        }
    }
    return true;
}

QString Report_Template::Fill(const QString& html, const Values& values) {
    QString out;
    qsizetype last = 0;
    for (auto it = Field_Pattern().globalMatch(html); it.hasNext();) {
        auto m = it.next();
        out += html.mid(last, m.capturedStart() - last);
        out += values.value(m.captured(1)).toHtmlEscaped();
        last = m.capturedEnd();
    }
    out += html.mid(last);
    return out;
}

QString Report_Template::Compose_Body(const Values& first, const QList<Values>& records) const {
    QString out = Fill(Before_Band, first);
    for (const Values& record : records)
        out += Fill(Band, record);
    return out + Fill(After_Band, first);
}

namespace {

Report_Template::Values With_Pages(Report_Template::Values values, int page, int pages) {
    values.insert(Report_Template::Page_Number_Field, QString::number(page));
    values.insert(Report_Template::Page_Count_Field, QString::number(pages));
    return values;
}

} // namespace

QString Report_Template::Compose_Header(const Values& first, int page, int pages) const {
    return Fill(Page_Header, With_Pages(first, page, pages));
}

QString Report_Template::Compose_Footer(const Values& first, int page, int pages) const {
    return Fill(Page_Footer, With_Pages(first, page, pages));
}
