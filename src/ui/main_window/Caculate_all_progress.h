#pragma once

#include <functional>
#include <memory>

class QWidget;

// The progress of 计算全部构件 (components done of total, and 取消), behind a seam so that tests
// drive it without a window. The dialog shows only when the run takes longer than a moment.
class Caculate_All_Progress {
public:
    virtual ~Caculate_All_Progress() = default;
    // `done` components are finished; false once the user asked to stop.
    virtual bool Advance(int done) = 0;

    // The installed one, or else the dialog over `owner`.
    static std::unique_ptr<Caculate_All_Progress> Open(int total, QWidget* owner);

    using Factory = std::function<std::unique_ptr<Caculate_All_Progress>(int total)>;
    // Tests install their own; an empty factory restores the dialog.
    static void Install(Factory factory);
};
