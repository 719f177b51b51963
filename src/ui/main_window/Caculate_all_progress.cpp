/*
 * Supplies the progress object a long calculation reports to: the installed factory's when there
 * is one, otherwise a window-modal QProgressDialog. The caller passes its finished count to
 * Advance and stops once that returns false. The dialog version refreshes its text, its bar and
 * the event loop at intervals, so a click on cancel takes effect at the next refresh.
 */
#include "ui/main_window/Caculate_all_progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

namespace {

// A function-local static is built at first use, so it exists even if Install runs during static
// initialisation.
Caculate_All_Progress::Factory& Installed() {
    static Caculate_All_Progress::Factory factory;
    return factory;
}

class Dialog_Progress : public Caculate_All_Progress {
public:
    Dialog_Progress(int total, QWidget* owner) : Total(total), Dialog(new QProgressDialog(owner)) {
        Dialog->setWindowTitle(QStringLiteral("计算全部构件"));
        Dialog->setCancelButtonText(QStringLiteral("取消"));
        Dialog->setRange(0, total);
        // With these left on, reaching the maximum would hide the dialog and reset it, which also
        // clears its cancelled flag.
        Dialog->setAutoClose(false);
        Dialog->setAutoReset(false);
        // Shown once the run looks like taking longer than this.
        Dialog->setMinimumDuration(400);
        Dialog->setWindowModality(Qt::WindowModal);
        Show(0);
        Since_Shown.start();
    }
    ~Dialog_Progress() override { delete Dialog.data(); }

    bool Advance(int done) override {
        // The owner deletes its child dialog when it goes; the QPointer then reads null and the
        // run ends.
        if (!Dialog)
            return false;
        // A component takes microseconds: the dialog and its events are looked at a few times a
        // second, not after each one.
        if (Since_Shown.elapsed() < 40 && done < Total)
            return !Dialog->wasCanceled();
        // The last report, done == Total, gets here however soon it comes, so the bar ends full.
        Since_Shown.restart();
        Show(done);
        // The events handled here may cancel or delete the dialog, so both are tested afterwards.
        QCoreApplication::processEvents();
        return Dialog && !Dialog->wasCanceled();
    }

private:
    void Show(int done) {
        Dialog->setLabelText(QStringLiteral("已计算 %1 个构件，共 %2 个").arg(done).arg(Total));
        Dialog->setValue(done);
    }

    int Total;
    QPointer<QProgressDialog> Dialog;
    QElapsedTimer Since_Shown;
};

} // namespace

std::unique_ptr<Caculate_All_Progress> Caculate_All_Progress::Open(int total, QWidget* owner) {
    if (Installed())
        return Installed()(total);
    return std::make_unique<Dialog_Progress>(total, owner);
}

void Caculate_All_Progress::Install(Factory factory) {
    Installed() = std::move(factory);
}
