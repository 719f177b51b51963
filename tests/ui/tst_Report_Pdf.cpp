/*
 * Renders the demo project to a PDF with the bundled templates and checks that no message is
 * reported and that part of the project name can be found in the extracted text. Everything is
 * written to a temporary folder that disappears with the test, unless QX580_KEEP_PDF names a
 * folder to copy the results to.
 */
#include "tst_Report_support.h"

#include "reports/Report_Commands.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Report_Test;

class Report_Pdf_Test : public QObject {
    Q_OBJECT
private slots:
    void Bundled_Component_Report();
};

void Report_Pdf_Test::Bundled_Component_Report() {
    // Declared first and so destroyed last, after the configuration that points into it.
    QTemporaryDir dir;
    Rebound_Tester_Config config;
    Make_Home(U8_Path(dir.path()), config);
    Rebound_Project project;
    Make_Demo_Project(project);
    QStringList messages;
    auto pdf = U8_Path(dir.path()) / "component.pdf";
    QVERIFY(Report_Commands::Render_Reports_Pdf(project, config, pdf, false,
                                                [&](const QString& m) { messages << m; }));
    QVERIFY(messages.isEmpty());
    QString text = Pdf_Text(pdf);
    QVERIFY2(text.contains(QStringLiteral("滨江花园")), qPrintable(text));
    // The target folder must already exist, since copy_file throws otherwise. The second PDF, with
    // Default_Print_Template set to 1, is rendered only in this branch.
    if (qEnvironmentVariableIsSet("QX580_KEEP_PDF")) {
        std::filesystem::copy_file(pdf, qEnvironmentVariable("QX580_KEEP_PDF").toStdString() + "/component.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
        config.Default_Print_Template = 1;
        auto area = U8_Path(dir.path()) / "area.pdf";
        QVERIFY(Report_Commands::Render_Reports_Pdf(project, config, area, false, [](const QString&) {}));
        std::filesystem::copy_file(area, qEnvironmentVariable("QX580_KEEP_PDF").toStdString() + "/area.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

QTEST_MAIN(Report_Pdf_Test)
#include "tst_Report_Pdf.moc"
