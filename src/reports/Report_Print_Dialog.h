#pragma once

#include <functional>

class QPrinter;

// The system's print dialog behind a seam: tests install a chooser that sets up the printer
// (for instance a PDF file) and answers without a window.
namespace Report_Print_Dialog {

using Chooser = std::function<bool(QPrinter& printer)>;

// True when the user confirmed the dialog; the printer then holds the user's choices.
bool Run(QPrinter& printer);
// Installs a chooser in place of the real dialog; an empty one restores the dialog.
void Install(Chooser chooser);

// True when there is somewhere to print: a printer the system knows, or an installed chooser
// (unless a probe is installed, which then answers).
bool Has_Printer();
// Installs the answer of Has_Printer for tests; an empty one restores the system's list.
void Install_Printer_Probe(std::function<bool()> probe);

} // namespace Report_Print_Dialog
