#include "ui/app/App_look.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QtTest>

#include <memory>

// A standard image made on first use, or read one size at a time, must draw exactly as the
// style's own.
class App_Look_Test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { App_Look::Apply(); }

    void standard_icons_draw_as_the_style_ones_data() {
        QTest::addColumn<int>("standard");
        QTest::addColumn<int>("extent");
        QTest::newRow("file, toolbar") << int(QStyle::SP_FileIcon) << 24;
        QTest::newRow("open, menu") << int(QStyle::SP_DialogOpenButton) << 16;
        QTest::newRow("save, large") << int(QStyle::SP_DialogSaveButton) << 48;
        QTest::newRow("close, beyond the largest file") << int(QStyle::SP_DialogCloseButton) << 200;
        QTest::newRow("arrow up, toolbar") << int(QStyle::SP_ArrowUp) << 24;
    }
    void standard_icons_draw_as_the_style_ones() {
        QFETCH(int, standard);
        QFETCH(int, extent);
        const QIcon style = QApplication::style()->standardIcon(QStyle::StandardPixmap(standard));
        for (const QIcon& made : {App_Look::Icon(standard), App_Look::Icon_Later(standard)})
            Compare_Icons(made, style, QSize(extent, extent));
    }

    // The bars' overflow buttons get their images when first drawn: the same as Fusion's own.
    void extension_images_draw_as_fusion_ones() {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        for (QStyle::StandardPixmap standard :
             {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
            for (int extent : {16, 32})
                Compare_Icons(QApplication::style()->standardIcon(standard), fusion->standardIcon(standard),
                              QSize(extent, extent));
    }

    // Toolbars are drawn strip by strip: every pixel as Fusion draws them, also through a painter
    // moved and clipped as a widget's paint event gives it.
    void toolbars_draw_as_fusion_draws_them_data() {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("wide") << QRect(7, 5, 333, 37) << true << 1.0;
        QTest::newRow("tall") << QRect(5, 7, 37, 290) << false << 1.0;
        QTest::newRow("narrow, one strip") << QRect(5, 5, 60, 30) << true << 1.0;
        QTest::newRow("cut by the clip") << QRect(-20, 250, 400, 40) << true << 1.0;
        // Screens scaled by 125 % and 150 %, as many office desktops are.
        QTest::newRow("wide, 125 %") << QRect(7, 5, 333, 37) << true << 1.25;
        QTest::newRow("tall, 150 %") << QRect(5, 7, 37, 290) << false << 1.5;
    }
    void toolbars_draw_as_fusion_draws_them() {
        QFETCH(QRect, rect);
        QFETCH(bool, horizontal);
        QFETCH(qreal, ratio);
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QStyleOptionToolBar bar;
        bar.rect = rect;
        bar.palette = QApplication::palette();
        bar.state = QStyle::State_Enabled | (horizontal ? QStyle::State_Horizontal : QStyle::State_None);
        bar.toolBarArea = horizontal ? Qt::TopToolBarArea : Qt::LeftToolBarArea;
        bar.positionOfLine = QStyleOptionToolBar::OnlyOne;
        const QColor background(0xe6, 0xee, 0xf8);
        QImage drawn[2];
        for (int i = 0; i < 2; ++i) {
            drawn[i] = QImage(QSize(360, 320) * ratio, QImage::Format_ARGB32_Premultiplied);
            drawn[i].setDevicePixelRatio(ratio);
            drawn[i].fill(background);
            QPainter painter(&drawn[i]);
            painter.translate(4, 6);
            painter.setClipRect(QRect(0, 0, 320, 280));
            (i == 0 ? QApplication::style() : fusion.get())->drawControl(QStyle::CE_ToolBar, &bar, &painter);
        }
        QCOMPARE(drawn[0], drawn[1]);
        // The bar is drawn at all: not only the background shows.
        QImage plain(drawn[0].size(), drawn[0].format());
        plain.fill(background);
        QVERIFY(drawn[0] != plain);
    }

private:
    static void Compare_Icons(const QIcon& made, const QIcon& style, const QSize& size) {
        QVERIFY(!made.isNull());
        QCOMPARE(made.availableSizes(), style.availableSizes());
        QCOMPARE(made.actualSize(size), style.actualSize(size));
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
            for (qreal ratio : {1.0, 2.0})
                QCOMPARE(made.pixmap(size, ratio, mode).toImage(), style.pixmap(size, ratio, mode).toImage());
        // A copy (as QAction keeps one) draws the same, painted as well as asked for.
        const QIcon copy = made;
        QImage painted(size, QImage::Format_ARGB32_Premultiplied), expected = painted;
        for (auto [icon, image] : {std::pair{&copy, &painted}, std::pair{&style, &expected}}) {
            image->fill(Qt::transparent);
            QPainter painter(image);
            icon->paint(&painter, QRect(QPoint(), size));
        }
        QCOMPARE(painted, expected);
    }
};

QTEST_MAIN(App_Look_Test)
#include "tst_App_Look.moc"
