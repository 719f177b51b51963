/*
 * Replaces radical codes by ideographs in the text maps of a PDF held in memory. Fix_Radicals
 * finds the range and char sections, Fix_Section picks the destination codes out of each line, and
 * Fix_Code overwrites four hex digits in the buffer. The lookup table behind them is built from
 * installed fonts on first use and then kept. Section markers are searched in the raw bytes, so
 * the text maps must be stored uncompressed.
 */
#include "reports/Report_Pdf_Text_Map.h"

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>
#include <QString>

namespace Report_Pdf_Text_Map {
namespace {

constexpr char32_t First_Radical = 0x2E80;
constexpr char32_t Last_Radical = 0x2FDF;

// Radicals to ideographs as the installed CJK faces draw them; Unicode's compatibility mapping
// covers the Kangxi radicals where no such face is found.
QHash<char32_t, char32_t> Build_Map() {
    QHash<char32_t, char32_t> map;
    for (char32_t r = First_Radical; r <= Last_Radical; ++r) {
        // U+2F2F normalizes to U+5DE5 and is entered; a radical without a mapping normalizes to
        // itself, below 0x3400, and is left out.
        QString folded = QString::fromUcs4(&r, 1).normalized(QString::NormalizationForm_KC);
        if (folded.size() == 1 && folded[0].unicode() >= 0x3400)
            map.insert(r, folded[0].unicode());
    }
    for (const char* family : {"Noto Serif CJK SC", "Noto Sans CJK SC", "SimSun"}) {
        QRawFont raw = QRawFont::fromFont(QFont(QString::fromLatin1(family)));
        // Qt substitutes another font for a family that is not installed; the probe character
        // rejects a substitute without Chinese glyphs.
        if (!raw.isValid() || !raw.supportsCharacter(QChar(0x9875)))
            continue;
        QString ideographs;
        for (char16_t c = 0x4E00; c <= 0x9FFF; ++c)
            ideographs += QChar(c);
        QList<quint32> glyphs = raw.glyphIndexesForString(ideographs);
        QHash<quint32, char32_t> by_glyph;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            // Glyph 0 means the face lacks the character, so it must not link a radical to an
            // ideograph. Where two ideographs share a glyph, the lower code wins.
            if (glyphs[i] != 0 && !by_glyph.contains(glyphs[i]))
                by_glyph.insert(glyphs[i], 0x4E00 + char32_t(i));
        }
        for (char32_t r = First_Radical; r <= Last_Radical; ++r) {
            QList<quint32> g = raw.glyphIndexesForString(QString::fromUcs4(&r, 1));
            // Replaces the entry from normalization, so the face has the last word.
            if (g.size() == 1 && by_glyph.contains(g[0]))
                map.insert(r, by_glyph.value(g[0]));
        }
        break;
    }
    return map;
}

const QHash<char32_t, char32_t>& Map() {
    static const QHash<char32_t, char32_t> map = Build_Map();
    return map;
}

// Overwrites the 4 hex digits at `at` when they name a mapped radical.
int Fix_Code(QByteArray& pdf, qsizetype at) {
    bool ok = false;
    char32_t code = QByteArray(pdf.constData() + at, 4).toUInt(&ok, 16);
    if (!ok || code < First_Radical || code > Last_Radical)
        return 0;
    char32_t ideograph = Map().value(code);
    if (!ideograph)
        return 0;
    // The replacement must fill exactly the four digits it overwrites, as in 2F2F becoming 5DE5;
    // another length would move the bytes behind it.
    QByteArray hex = QByteArray::number(uint(ideograph), 16).toUpper().rightJustified(4, '0');
    if (hex.size() != 4)
        return 0;
    std::copy(hex.begin(), hex.end(), pdf.begin() + at);
    return 1;
}

// Within one text-map section, the destination codes: every code inside [ ] of a range line,
// the third code of a one-code range, the second code of a char line.
int Fix_Section(QByteArray& pdf, qsizetype begin, qsizetype end, bool ranges) {
    static const QRegularExpression code(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    int fixed = 0;
    qsizetype line_start = begin;
    while (line_start < end) {
        qsizetype line_end = pdf.indexOf('\n', line_start);
        if (line_end < 0 || line_end > end)
            line_end = end;
        // Latin-1 gives one character per byte, so match positions in the line are also byte
        // offsets in the PDF.
        QString line = QString::fromLatin1(pdf.constData() + line_start, line_end - line_start);
        QList<QRegularExpressionMatch> codes;
        for (auto it = code.globalMatch(line); it.hasNext();)
            codes << it.next();
        qsizetype bracket = line.indexOf('[');
        for (qsizetype i = 0; i < codes.size(); ++i) {
            // In a range section "<0005> <0005> <2F2F>" has its third code fixed, while "<0005>
            // <0007> <2F2F>" is left alone, because there one code stands for a run of consecutive
            // destinations.
            const bool destination =
                ranges ? (bracket >= 0
                              ? codes[i].capturedStart() > bracket
                              : i == 2 && codes.size() == 3 && codes[0].captured(1) == codes[1].captured(1))
                       : i == 1;
            if (destination)
                fixed += Fix_Code(pdf, line_start + codes[i].capturedStart(1));
        }
        line_start = line_end + 1;
    }
    return fixed;
}

} // namespace

char32_t Ideograph_For(char32_t radical) {
    return Map().value(radical);
}

int Fix_Radicals(QByteArray& pdf) {
    int fixed = 0;
    for (bool ranges : {true, false}) {
        const QByteArray open = ranges ? "beginbfrange" : "beginbfchar";
        const QByteArray close = ranges ? "endbfrange" : "endbfchar";
        for (qsizetype at = pdf.indexOf(open); at >= 0; at = pdf.indexOf(open, at + 1)) {
            qsizetype end = pdf.indexOf(close, at);
            if (end < 0)
                break;
            fixed += Fix_Section(pdf, at + open.size(), end, ranges);
        }
    }
    return fixed;
}

} // namespace Report_Pdf_Text_Map
