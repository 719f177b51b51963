/*
 * Picks and drives what the user sees during a run of several reports. Open hands out a silent
 * object, the installed factory's object or the dialog, tried in that order, and the run then
 * reports each finished count through Advance and stops on false. The installed factory is one
 * process-wide value, so it stays in force until Install replaces it.
 */
#include "reports/Report_Progress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPointer>

namespace {

Report_Progress::Factory& Installed() {
    static Report_Progress::Factory factory;
    return factory;
}

class Silent_Progress : public Report_Progress {
public:
    bool Advance(int) override { return true; }
    void Set_Stop_Now(std::function<void()>) override {}
};

class Dialog_Progress : public Report_Progress {
public:
    Dialog_Progress(const QString& caption, int total, QWidget* owner, bool blocking)
        : Total(total), Dialog(new QProgressDialog(owner ? owner : QApplication::activeWindow())) {
        Dialog->setWindowTitle(caption);
        Dialog->setCancelButtonText(QStringLiteral("取消"));
        Dialog->setRange(0, total);
        // Without these two the dialog would reset and hide itself on reaching the last value.
        Dialog->setAutoClose(false);
        Dialog->setAutoReset(false);
        Dialog->setMinimumDuration(0);
        Dialog->setWindowModality(blocking ? Qt::WindowModal : Qt::NonModal);
        Show(0);
        QObject::connect(Dialog, &QProgressDialog::canceled, Dialog, [this] {
            if (Stop_Now)
                Stop_Now();
        });
    }
    // The pointer is null when the owner window has already destroyed the dialog; the delete then
    // does nothing.
    ~Dialog_Progress() override { delete Dialog.data(); }

    bool Advance(int done) override {
        if (!Dialog)
            return false;
        Show(done);
        // Delivers a waiting click on 取消 while the run keeps the thread busy. The events handled
        // here may also destroy the dialog, so it is tested again afterwards.
        QCoreApplication::processEvents();
        return Dialog && !Dialog->wasCanceled();
    }
    void Set_Stop_Now(std::function<void()> stop) override { Stop_Now = std::move(stop); }

private:
    void Show(int done) {
        Dialog->setLabelText(QStringLiteral("已完成 %1 份报表，共 %2 份").arg(done).arg(Total));
        Dialog->setValue(done);
    }

    int Total;
    QPointer<QProgressDialog> Dialog;
    std::function<void()> Stop_Now;
};

} // namespace

std::unique_ptr<Report_Progress> Report_Progress::Open(const QString& caption, int total, QWidget* owner,
                                                       bool blocking) {
    // With the limit of 3, a run of 3 is silent even when a factory is installed; 4 is the first
    // to reach it.
    if (total <= Few_Reports)
        return std::make_unique<Silent_Progress>();
    if (Installed())
        return Installed()(caption, total);
    // The tool renders without widgets: nothing to show there.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return std::make_unique<Silent_Progress>();
    return std::make_unique<Dialog_Progress>(caption, total, owner, blocking);
}

void Report_Progress::Install(Factory factory) {
    Installed() = std::move(factory);
}
