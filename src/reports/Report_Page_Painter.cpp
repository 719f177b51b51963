#include "reports/Report_Page_Painter.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace {

// Layout happens in 96-dpi units and is scaled to the device, so a template looks the same on
// screen, on paper and in a PDF whatever the device resolution.
constexpr qreal Layout_Dpi = 96.0;
constexpr qreal Gap = 8.0;

// Latin text and digits in a Latin face, Chinese in Song style: the CJK faces' own digits do not
// survive text extraction from a PDF, and a mailed report must stay searchable.
QFont Report_Font() {
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Nimbus Roman"),
                      QStringLiteral("DejaVu Serif"), QStringLiteral("SimSun"),
                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Droid Sans Fallback")});
    font.setPointSizeF(10.5);
    return font;
}

} // namespace

void Report_Page_Painter::Prepare(QTextDocument& doc, const QString& html, qreal width) const {
    doc.setDefaultFont(Report_Font());
    doc.setDefaultStyleSheet(Tpl.Style_Sheet());
    doc.setDocumentMargin(0);
    doc.setHtml(html);
    doc.setTextWidth(width);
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
    Prepare(body, Body_Html, l.Width);
    body.setDocumentMargin(2);
    body.setPageSize(QSizeF(l.Width, l.Body));
    l.Pages = qMax(1, body.pageCount());
    return true;
}

int Report_Page_Painter::Page_Count(QPagedPaintDevice& device) const {
    QTextDocument body;
    Layout l;
    return Lay_Out(device, body, l) ? l.Pages : 0;
}

bool Report_Page_Painter::Paint(QPagedPaintDevice& device, QPainter& painter, bool new_page_first) const {
    QTextDocument body;
    Layout l;
    if (!Lay_Out(device, body, l))
        return false;
    for (int page = 0; page < l.Pages; ++page) {
        if ((page > 0 || new_page_first) && !device.newPage())
            return false;
        painter.save();
        painter.scale(device.logicalDpiX() / Layout_Dpi, device.logicalDpiY() / Layout_Dpi);
        if (l.Header > 0) {
            QTextDocument header;
            Prepare(header, Header_Html(page + 1, l.Pages), l.Width);
            header.drawContents(&painter);
        }
        painter.save();
        painter.translate(0, l.Header);
        painter.setClipRect(QRectF(0, 0, l.Width, l.Body));
        painter.translate(0, -page * l.Body);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, page * l.Body, l.Width, l.Body);
        body.documentLayout()->draw(&painter, context);
        painter.restore();
        if (l.Footer > 0) {
            QTextDocument footer;
            Prepare(footer, Footer_Html(page + 1, l.Pages), l.Width);
            painter.translate(0, l.Height - footer.size().height());
            footer.drawContents(&painter);
        }
        painter.restore();
    }
    return true;
}
