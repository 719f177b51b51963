#include "ui/app/App_look.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QtTest>

// A standard image made on first use must draw exactly as the one made at once.
class App_Look_Test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { App_Look::Apply(); }

    void later_icon_draws_as_the_standard_one_data() {
        QTest::addColumn<int>("standard");
        QTest::addColumn<int>("extent");
        QTest::newRow("file, toolbar") << int(QStyle::SP_FileIcon) << 24;
        QTest::newRow("open, menu") << int(QStyle::SP_DialogOpenButton) << 16;
        QTest::newRow("save, large") << int(QStyle::SP_DialogSaveButton) << 48;
        QTest::newRow("arrow up, toolbar") << int(QStyle::SP_ArrowUp) << 24;
    }
    void later_icon_draws_as_the_standard_one() {
        QFETCH(int, standard);
        QFETCH(int, extent);
        const QIcon now = App_Look::Icon(standard);
        const QIcon later = App_Look::Icon_Later(standard);
        QVERIFY(!later.isNull());
        QCOMPARE(later.availableSizes(), now.availableSizes());
        const QSize size(extent, extent);
        QCOMPARE(later.actualSize(size), now.actualSize(size));
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
            for (qreal ratio : {1.0, 2.0})
                QCOMPARE(later.pixmap(size, ratio, mode).toImage(), now.pixmap(size, ratio, mode).toImage());
        // A copy (as QAction keeps one) draws the same.
        const QIcon copy = later;
        QCOMPARE(copy.pixmap(size).toImage(), now.pixmap(size).toImage());
    }
};

QTEST_MAIN(App_Look_Test)
#include "tst_App_Look.moc"
