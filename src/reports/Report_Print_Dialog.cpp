#include "reports/Report_Print_Dialog.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace Report_Print_Dialog {
namespace {

Chooser& Installed() {
    static Chooser chooser;
    return chooser;
}

} // namespace

bool Run(QPrinter& printer) {
    if (Installed())
        return Installed()(printer);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void Install(Chooser chooser) {
    Installed() = std::move(chooser);
}

} // namespace Report_Print_Dialog
