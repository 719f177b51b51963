/*
 * Checks that Qt's file dialog, file type names and month names come out in Chinese after
 * Qt_Translations::Install has run on the application. A single test looks for the translation
 * file first, installs it, and then reads the texts of a dialog built afterwards.
 */
#include "ui/app/Qt_translations.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QDir>
#include <QLocale>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Qt's own dialogs speak Chinese once the translation is installed; the program's texts are
// Chinese whatever the system's language is.
class Qt_Translations_Test : public QObject {
    Q_OBJECT
private slots:
    void file_dialog_buttons_are_chinese() {
        const bool present = [] {
            for (const QString& folder : Qt_Translations::Folders())
                if (QFileInfo::exists(folder + QStringLiteral("/qtbase_zh_CN.qm")))
                    return true;
            return false;
        }();
        // Stopping here names the missing package instead of leaving a puzzling text mismatch
        // further down.
        if (!present)
            QFAIL("qtbase_zh_CN.qm is missing: scripts/setup installs qt6-translations-l10n");
        QVERIFY(Qt_Translations::Install(*qApp));

        QFileDialog dialog(nullptr, QStringLiteral("打开"));
        // Qt builds its own button box and labels for a non-native dialog; findChild could not
        // reach the buttons of a system one.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        auto* box = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(box);
        QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        QCOMPARE(box->button(QDialogButtonBox::Open)->text(), QStringLiteral("打开(&O)"));
        QStringList labels;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            labels << label->text();
        QVERIFY2(!labels.contains(QStringLiteral("Look in:")), qPrintable(labels.join('|')));

        // The list's type and date columns: no English beside the Chinese buttons.
        QAbstractFileIconProvider types;
        QCOMPARE(types.type(QFileInfo(QDir::tempPath())), QStringLiteral("文件夹"));
        // QLocale() is the default locale, so this month name depends on that locale and not on
        // the dialog's translated texts.
        QCOMPARE(QLocale().monthName(12, QLocale::ShortFormat), QStringLiteral("12月"));

        // The same button box is read again after the mode change, now for its Save button.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QCOMPARE(box->button(QDialogButtonBox::Save)->text(), QStringLiteral("保存(&S)"));
    }
};

QTEST_MAIN(Qt_Translations_Test)
#include "tst_Qt_Translations.moc"
