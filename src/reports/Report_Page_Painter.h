#pragma once

#include "reports/Report_Pagination.h"
#include "reports/Report_Template.h"

#include <QFont>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// Lays a composed report out on pages: the template's page header on top of every page, its
// page footer (or a page number line) at the bottom, the body paginated in between.
class Report_Page_Painter {
public:
    Report_Page_Painter(const Report_Template& tpl, const Report_Template::Values& first,
                        const QString& body_html)
        : Tpl(tpl), First(first), Body_Html(body_html) {}

    // False when the page is too small to hold anything or a new page cannot be started.
    bool Paint(QPagedPaintDevice& device, QPainter& painter, bool new_page_first) const;
    // The number of pages for the device, without drawing.
    int Page_Count(QPagedPaintDevice& device) const;
    // The reports' default font: a Latin serif, then Song-style Chinese faces.
    static QFont Report_Font();

private:
    struct Layout {
        qreal Width = 0, Height = 0, Header = 0, Footer = 0, Body = 0;
        QList<Report_Pagination::Page> Pages;
    };
    bool Lay_Out(QPagedPaintDevice& device, QTextDocument& body, Layout& layout) const;
    QString Header_Html(int page, int pages) const;
    QString Footer_Html(int page, int pages) const;
    void Prepare(QTextDocument& doc, const QString& html, qreal width, qreal margin = 0) const;

    const Report_Template& Tpl;
    const Report_Template::Values& First;
    QString Body_Html;
};
