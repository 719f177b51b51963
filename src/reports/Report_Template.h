#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// A report template split into its parts: the page header and footer repeated on every page, and
// the body with its one detail band repeated once per record. Texts are HTML with {{name}} fields
// and optional sections <!--if name-->…<!--/if-->, printed only when that field is not empty.
class Report_Template {
public:
    // Names that the page painter fills per page instead of the feed.
    static const QString Page_Number_Field; // "页码"
    static const QString Page_Count_Field;  // "总页数"
    // The picture fields: their value, a PNG data URL, is shown as an image of this layout size.
    static bool Is_Picture_Field(const QString& name); // "测区强度图", "批测区强度图"
    static constexpr int Picture_Width = 640, Picture_Height = 250;

    // Bounds a template must keep: past them Qt's layout takes minutes, or its stack.
    static constexpr int Max_Line_Chars = 64 * 1024;
    static constexpr int Max_Depth = 200;
    static constexpr int Max_Table_Depth = 16;
    static constexpr int Max_Fields = 10000;
    static constexpr int Max_Sections = 1000;
    static constexpr int Max_Cells = 20000; // table cells the template itself holds

    // Parses UTF-8 template text. False (with a reason in `error`) for text that is not UTF-8,
    // whose band or section markers are unbalanced, repeated, nested or out of place, or that
    // passes one of the bounds above.
    bool Parse(const QByteArray& utf8, QString* error);

    const QStringList& Field_Names() const { return Names; }
    bool Has_Page_Header() const { return !Page_Header.isEmpty(); }
    bool Has_Page_Footer() const { return !Page_Footer.isEmpty(); }
    const QString& Style_Sheet() const { return Styles; }

    using Values = QHash<QString, QString>;
    // The body: the parts outside the band with `first`, the band once per record.
    QString Compose_Body(const Values& first, const QList<Values>& records) const;
    QString Compose_Header(const Values& first, int page, int pages) const;
    QString Compose_Footer(const Values& first, int page, int pages) const;

    // Drops the sections whose field is empty, then replaces every {{name}} by its value,
    // HTML-escaped (the picture field's PNG data URL as an image); unknown names give an empty text.
    static QString Fill(const QString& html, const Values& values);

private:
    bool Take_Part(QString& text, const QString& open, const QString& close, QString& part, qsizetype& start,
                   QString* error);

    QString Page_Header;
    QString Page_Footer;
    QString Before_Band;
    QString Band;
    QString After_Band;
    bool Has_Band = false;
    QString Styles;
    QStringList Names;
};
