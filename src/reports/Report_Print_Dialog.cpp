/*
 * Asks the user for a printer, or lets installed callbacks answer instead. Both callbacks live in
 * function-local statics and last for the whole process until replaced.
 */
#include "reports/Report_Print_Dialog.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace Report_Print_Dialog {
namespace {

Chooser& Installed() {
    static Chooser chooser;
    return chooser;
}

std::function<bool()>& Probe() {
    static std::function<bool()> probe;
    return probe;
}

} // namespace

bool Has_Printer() {
    if (Probe())
        return Probe()();
    return Installed() || !QPrinterInfo::availablePrinterNames().isEmpty();
}

void Install_Printer_Probe(std::function<bool()> probe) {
    Probe() = std::move(probe);
}

bool Run(QPrinter& printer) {
    if (Installed())
        return Installed()(printer);
    // The dialog edits the caller's printer directly, so the choices are in it when exec returns.
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void Install(Chooser chooser) {
    Installed() = std::move(chooser);
}

} // namespace Report_Print_Dialog
