#include "reports/Report_Page_Painter.h"

#include "reports/Report_Pagination.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace {

// Layout happens in 96-dpi units and is scaled to the device, so a template looks the same on
// screen, on paper and in a PDF whatever the device resolution.
constexpr qreal Layout_Dpi = 96.0;
constexpr qreal Gap = 8.0;

} // namespace

// Latin text and digits in a Latin face, Chinese in Song style: the CJK faces' own digits do not
// survive text extraction from a PDF, and a mailed report must stay searchable. Liberation Serif
// (Times metrics; Debian's fonts-liberation2, which scripts/setup installs) comes first so a
// report looks alike on every Linux machine; Windows has Times New Roman. Faces the machine lacks
// are left out of the list once: each one costs a fallback search for every run of text.
QFont Report_Page_Painter::Report_Font() {
    static const QStringList families = [] {
        const QStringList wanted{QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman"),
                                 QStringLiteral("Nimbus Roman"),     QStringLiteral("DejaVu Serif"),
                                 QStringLiteral("SimSun"),           QStringLiteral("Noto Serif CJK SC"),
                                 QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Droid Sans Fallback")};
        const QStringList installed = QFontDatabase::families();
        QStringList found;
        for (const QString& family : wanted) {
            if (installed.contains(family, Qt::CaseInsensitive))
                found << family;
        }
        return found.isEmpty() ? wanted : found;
    }();
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(10.5);
    return font;
}

void Report_Page_Painter::Prepare(QTextDocument& doc, const QString& html, qreal width, qreal margin) const {
    doc.setDefaultFont(Report_Font());
    doc.setDefaultStyleSheet(Tpl.Style_Sheet());
    doc.setDocumentMargin(margin);
    doc.setTextWidth(width);
    doc.setHtml(html);
}

QString Report_Page_Painter::Header_Html(int page, int pages) const {
    return Tpl.Compose_Header(First, page, pages);
}

QString Report_Page_Painter::Footer_Html(int page, int pages) const {
    if (Tpl.Has_Page_Footer())
        return Tpl.Compose_Footer(First, page, pages);
    return QStringLiteral("<p align=\"center\">第 %1 页 共 %2 页</p>").arg(page).arg(pages);
}

bool Report_Page_Painter::Lay_Out(QPagedPaintDevice& device, QTextDocument& body, Layout& l) const {
    if (device.logicalDpiX() <= 0 || device.logicalDpiY() <= 0)
        return false;
    l.Width = device.width() * Layout_Dpi / device.logicalDpiX();
    l.Height = device.height() * Layout_Dpi / device.logicalDpiY();
    if (l.Width < 50 || l.Height < 50)
        return false;
    QTextDocument measure;
    if (Tpl.Has_Page_Header()) {
        Prepare(measure, Header_Html(9999, 9999), l.Width);
        l.Header = measure.size().height() + Gap;
    }
    Prepare(measure, Footer_Html(9999, 9999), l.Width);
    l.Footer = measure.size().height() + Gap;
    l.Body = l.Height - l.Header - l.Footer;
    // Header and footer that leave no room for the body are left out rather than looping.
    if (l.Body < l.Height / 4) {
        l.Header = l.Footer = 0;
        l.Body = l.Height;
    }
    // One continuous layout; the pages are cut from it between lines and table rows.
    Prepare(body, Body_Html, l.Width, 2);
    l.Pages = Report_Pagination::Paginate(body, l.Body);
    return true;
}

int Report_Page_Painter::Page_Count(QPagedPaintDevice& device) const {
    QTextDocument body;
    Layout l;
    return Lay_Out(device, body, l) ? static_cast<int>(l.Pages.size()) : 0;
}

namespace {

// Draws the band `slice` of the body with its top at `y`. The layout is asked only for what
// lies inside the band (up to its reach), so text of the neighbouring rows never enters the page
// (a PDF keeps clipped-away text, and its reader would find the row twice).
void Draw_Slice(QPainter& painter, QTextDocument& body, const Report_Pagination::Slice& slice, qreal y,
                qreal width) {
    if (slice.Height() <= 0)
        return;
    painter.save();
    painter.translate(0, y - slice.Top);
    painter.setClipRect(QRectF(0, slice.Top, width, slice.Height()), Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, slice.Top + 0.5, width, qMax<qreal>(slice.Reach - slice.Top - 1.0, 0.01));
    body.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace

bool Report_Page_Painter::Paint(QPagedPaintDevice& device, QPainter& painter, bool new_page_first) const {
    QTextDocument body;
    Layout l;
    if (!Lay_Out(device, body, l))
        return false;
    const int pages = static_cast<int>(l.Pages.size());
    // Header and footer are laid out again only when their text changes (a page number).
    QTextDocument header, footer;
    QString header_html, footer_html;
    for (int page = 0; page < pages; ++page) {
        if ((page > 0 || new_page_first) && !device.newPage())
            return false;
        painter.save();
        painter.scale(device.logicalDpiX() / Layout_Dpi, device.logicalDpiY() / Layout_Dpi);
        if (l.Header > 0) {
            QString html = Header_Html(page + 1, pages);
            if (page == 0 || html != header_html)
                Prepare(header, header_html = html, l.Width);
            header.drawContents(&painter);
        }
        const Report_Pagination::Page& cut = l.Pages[page];
        painter.save();
        painter.setClipRect(QRectF(0, l.Header, l.Width, l.Body));
        Draw_Slice(painter, body, cut.Head, l.Header, l.Width);
        Report_Pagination::Slice shown = cut.Body;
        if (cut.Close.Width > 0) // the cells' side borders end on the closing line
            shown.Bottom = qMin(shown.Bottom, cut.Close.Y + cut.Close.Width / 2);
        Draw_Slice(painter, body, shown, l.Header + cut.Head.Height(), l.Width);
        if (cut.Close.Width > 0) {
            const qreal y = l.Header + cut.Head.Height() + cut.Close.Y - cut.Body.Top;
            painter.fillRect(QRectF(cut.Close.Left, y - cut.Close.Width / 2, cut.Close.Right - cut.Close.Left,
                                    cut.Close.Width),
                             cut.Close.Brush);
        }
        painter.restore();
        if (l.Footer > 0) {
            QString html = Footer_Html(page + 1, pages);
            if (page == 0 || html != footer_html)
                Prepare(footer, footer_html = html, l.Width);
            painter.translate(0, l.Height - footer.size().height());
            footer.drawContents(&painter);
        }
        painter.restore();
    }
    return true;
}
