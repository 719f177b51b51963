#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// Progress of a run of several reports (reports done of total, and 取消), behind a seam so that
// tests drive it without a window; runs of a few reports show nothing.
class Report_Progress {
public:
    // Runs of more reports than this show the dialog.
    static constexpr int Few_Reports = 3;

    virtual ~Report_Progress() = default;
    // `done` reports are finished; false once the user asked to stop.
    virtual bool Advance(int done) = 0;
    // Called when the user asks to stop while a report is still under way (the preview closes
    // its window then); the run itself stops at the next Advance.
    virtual void Set_Stop_Now(std::function<void()> stop) = 0;

    // The progress for `total` reports: for more than a few, the installed one or else the dialog
    // (over `owner`, blocking the rest of the program when `blocking`); otherwise one that shows
    // nothing and never stops.
    static std::unique_ptr<Report_Progress> Open(const QString& caption, int total, QWidget* owner, bool blocking);

    using Factory = std::function<std::unique_ptr<Report_Progress>(const QString& caption, int total)>;
    // Tests install their own; an empty factory restores the dialog.
    static void Install(Factory factory);
};
