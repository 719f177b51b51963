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

} // namespace Report_Print_Dialog
