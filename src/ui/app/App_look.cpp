#include "ui/app/App_look.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTransform>

#include <algorithm>
#include <iterator>

namespace App_Look {

namespace {

// Qt's standard images are PNG files decoded when the icon is made; this one makes it when the
// image is first asked for, from `Style` (the application's style when none is given).
class Standard_Icon_Later : public QIconEngine {
public:
    explicit Standard_Icon_Later(int standard_pixmap, QStyle* style = nullptr)
        : Standard(standard_pixmap), Style(style) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // `size` is in device pixels here (QIcon has applied the screen's ratio already).
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Real().availableSizes(mode, state);
    }
    bool isNull() override { return Real().isNull(); }
    QString key() const override { return QStringLiteral("Standard_Icon_Later"); }
    QIconEngine* clone() const override { return new Standard_Icon_Later(*this); }

private:
    const QIcon& Real() {
        if (!Made) {
            QStyle* style = Style ? Style.data() : QApplication::style();
            Icon_ = style->standardIcon(static_cast<QStyle::StandardPixmap>(Standard));
            Made = true;
        }
        return Icon_;
    }
    int Standard;
    QPointer<QStyle> Style;
    bool Made = false;
    QIcon Icon_;
};

// Qt's raster painting hands a fill of 96 spans or more to the global thread pool in parts and
// waits for them. A cosmetic line is one span per pixel, so each full-width edge line of a bar
// woke the pool several times per paint, dearer at start-up than the drawing itself. Drawn strip
// by strip under a clip, no run is that long and every pixel is drawn once, as before. Only where
// a unit is a device pixel: on a scaled screen the strips' edges would fall inside pixels.
template <typename Draw>
bool Draw_In_Strips(QPainter* painter, const QRect& rect, Qt::Orientation across, Draw draw) {
    constexpr int Strip = 64;
    const int length = across == Qt::Horizontal ? rect.width() : rect.height();
    const QPaintEngine* engine = painter->paintEngine();
    if (length <= Strip || !engine || engine->type() != QPaintEngine::Raster ||
        painter->deviceTransform().type() > QTransform::TxTranslate || painter->opacity() != 1.0 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    for (int from = 0; from < length; from += Strip) {
        const int part = std::min(Strip, length - from);
        painter->save();
        painter->setClipRect(across == Qt::Horizontal ? QRect(rect.left() + from, rect.top(), part, rect.height())
                                                      : QRect(rect.left(), rect.top() + from, rect.width(), part),
                             Qt::IntersectClip);
        draw();
        painter->restore();
    }
    return true;
}

// Fusion, with two changes that leave every pixel as it was:
// - Every menu bar and toolbar asks for its overflow button's image when it is made, and reading
//   that one PNG makes Qt load every image format plug-in it has; the button shows only when the
//   bar is too narrow for its entries, so the image is read when it is first drawn.
// - Toolbars are drawn in strips (above). Scroll bars are not: Fusion sets clips of its own and
//   draws beyond their rectangle there, and in strips their pixels changed.
class Program_Style : public QProxyStyle {
public:
    explicit Program_Style(QStyle* base) : QProxyStyle(base) {}
    QIcon standardIcon(StandardPixmap standard, const QStyleOption* option, const QWidget* widget) const override {
        if (standard == SP_ToolBarHorizontalExtensionButton || standard == SP_ToolBarVerticalExtensionButton)
            return QIcon(new Standard_Icon_Later(standard, baseStyle()));
        return QProxyStyle::standardIcon(standard, option, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto draw = [&] { baseStyle()->drawControl(element, option, painter, widget); };
        if (element == CE_ToolBar &&
            Draw_In_Strips(painter, option->rect,
                           option->state & State_Horizontal ? Qt::Horizontal : Qt::Vertical, draw))
            return;
        draw();
    }
};

} // namespace

void Apply() {
    static bool applied = false;
    if (applied || !qApp)
        return;
    applied = true;
    QApplication::setStyle(new Program_Style(QStyleFactory::create(QStringLiteral("Fusion"))));
    QPalette p;
    const QColor window(0xe6, 0xee, 0xf8);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, QColor(0x1b, 0x2a, 0x3f));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xf1, 0xf6, 0xfd));
    p.setColor(QPalette::ToolTipBase, QColor(0xfd, 0xfd, 0xe8));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::Text, QColor(0x1b, 0x2a, 0x3f));
    p.setColor(QPalette::Button, QColor(0xd9, 0xe5, 0xf5));
    p.setColor(QPalette::ButtonText, QColor(0x1b, 0x2a, 0x3f));
    p.setColor(QPalette::Highlight, QColor(0x3b, 0x6e, 0xb5));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(0xee, 0xf3, 0xfa));
    p.setColor(QPalette::Mid, QColor(0xa9, 0xbc, 0xd6));
    p.setColor(QPalette::Dark, QColor(0x7d, 0x95, 0xb8));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8a, 0x96, 0xa8));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x8a, 0x96, 0xa8));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8a, 0x96, 0xa8));
    QApplication::setPalette(p);
}

QIcon Icon(const QString& glyph, const QColor& colour) {
    QPixmap badge(24, 24);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    // The outline of the windows' own font, scaled to the badge and widened by a stroke so it
    // reads as bold: another size or weight of a CJK font would be loaded, and matched through
    // the font configuration, for these eleven small pictures alone.
    const QFont font = painter.font();
    const QFontMetricsF metrics(font);
    const qreal scale = (glyph.size() > 1 ? 11 : 15) / qreal(qMax(1, QFontInfo(font).pixelSize()));
    QPainterPath text;
    text.addText(0, metrics.ascent(), font, glyph);
    text = QTransform::fromScale(scale, scale).map(text);
    text.translate((24 - scale * metrics.horizontalAdvance(glyph)) / 2, (24 - scale * metrics.height()) / 2);
    painter.setPen(QPen(Qt::white, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(text);
    return QIcon(badge);
}

namespace {

QIcon Style_Icon(int standard_pixmap) {
    return QApplication::style()->standardIcon(static_cast<QStyle::StandardPixmap>(standard_pixmap));
}

struct Icon_File {
    int Extent;
    QString Path;
};

// The files Qt's own style makes the main toolbar's standard images from, each size a PNG it
// decodes at once; empty where the style's image comes from elsewhere (an icon theme, the shell
// on Windows) or the files are not where this Qt keeps them.
QList<Icon_File> Standard_Files(int standard_pixmap) {
#ifdef _WIN32
    Q_UNUSED(standard_pixmap);
    return {};
#else
    if (QGuiApplication::desktopSettingsAware() && !QIcon::themeName().isEmpty())
        return {};
    static constexpr struct {
        int Standard;
        const char* Name;
    } Names[] = {{QStyle::SP_FileIcon, "file"},
                 {QStyle::SP_DialogOpenButton, "standardbutton-open"},
                 {QStyle::SP_DialogSaveButton, "standardbutton-save"},
                 {QStyle::SP_DialogCloseButton, "standardbutton-close"}};
    const auto known = std::find_if(std::begin(Names), std::end(Names),
                                    [&](const auto& n) { return n.Standard == standard_pixmap; });
    if (known == std::end(Names))
        return {};
    const char* name = known->Name;
    QList<Icon_File> files;
    for (int extent : {16, 32, 128}) {
        QString path = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                           .arg(QLatin1String(name))
                           .arg(extent);
        if (!QFile::exists(path))
            return {};
        files.push_back({extent, std::move(path)});
    }
    return files;
#endif
}

// The same image from the same files, decoding only the size a drawing picks (the smallest at
// least as large as asked, else the largest, as Qt picks): the others are never read.
class Standard_Icon_Files : public QIconEngine {
public:
    explicit Standard_Icon_Files(QList<Icon_File> files)
        : Files(std::move(files)), Loaded(Files.size(), false) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        For(rect.size() * painter->device()->devicePixelRatio()).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // `size` is in device pixels here (QIcon has applied the screen's ratio already).
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return For(size).pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return For(size).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (const Icon_File& file : Files)
                sizes.push_back(QSize(file.Extent, file.Extent));
        return sizes;
    }
    bool isNull() override { return Files.isEmpty(); }
    QString key() const override { return QStringLiteral("Standard_Icon_Files"); }
    QIconEngine* clone() const override { return new Standard_Icon_Files(*this); }

private:
    // The icon of the files read so far, once it holds the one a drawing at `size` picks: among
    // those, it picks that one too.
    const QIcon& For(const QSize& size) {
        const qint64 asked = qint64(size.width()) * size.height();
        qsizetype pick = Files.size() - 1;
        for (qsizetype i = 0; i < Files.size(); ++i)
            if (qint64(Files[i].Extent) * Files[i].Extent >= asked &&
                qint64(Files[i].Extent) * Files[i].Extent < qint64(Files[pick].Extent) * Files[pick].Extent)
                pick = i;
        if (!Loaded[pick]) {
            // Read as PNG without asking the other formats: asked, Qt would load every image
            // format plug-in to offer it the file first.
            QImageReader reader(Files[pick].Path, "png");
            reader.setAutoDetectImageFormat(false);
            Icon_.addPixmap(QPixmap::fromImage(reader.read()));
            Loaded[pick] = true;
        }
        return Icon_;
    }
    QList<Icon_File> Files;
    QList<bool> Loaded;
    QIcon Icon_;
};

} // namespace

QIcon Icon(int standard_pixmap) {
    QList<Icon_File> files = Standard_Files(standard_pixmap);
    return files.isEmpty() ? Style_Icon(standard_pixmap) : QIcon(new Standard_Icon_Files(std::move(files)));
}

QIcon Icon_Later(int standard_pixmap) {
    QList<Icon_File> files = Standard_Files(standard_pixmap);
    return files.isEmpty() ? QIcon(new Standard_Icon_Later(standard_pixmap))
                           : QIcon(new Standard_Icon_Files(std::move(files)));
}

} // namespace App_Look
