#pragma once

#include <QElapsedTimer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <functional>

// The recovery copy of a project with unsaved changes: written a few seconds after the last
// change and at most once a minute, removed when the project is saved or the program ends
// cleanly. Beside the copy a small file keeps the name of the project's own file. One run at a time
// owns the copy (a lock beside it, given up by a run that ends or dies): a second program started
// in the same home neither offers nor overwrites the first one's copy.
class Recovery_Copy : public QObject {
    Q_OBJECT
public:
    // `write` writes the project to the path given (atomically), true when it was written.
    Recovery_Copy(std::filesystem::path setting_dir, std::function<bool(const std::filesystem::path&)> write,
                  QObject* parent = nullptr);

    // A change not on disk; `project_file` is the project's own file (empty: none).
    void Changed(const QString& project_file);
    // Nothing unsaved any more (saved, undone to the clean point, a clean exit): the copy goes.
    void Discard();

    // The copy a run that did not end left, if any (none while another run owns it).
    bool Exists() const;
    bool Owned() const { return Lock.isLocked(); }
    std::filesystem::path File() const { return Dir / "Recovery.prj"; }
    std::filesystem::path Name_File() const { return Dir / "Recovery.name"; }
    // The project file name kept beside the copy (empty when none).
    QString Original_Name() const;
    // Keeps the copy aside, renamed with its date ("Recovery-yyyyMMdd-HHmmss.prj"); the new name.
    std::filesystem::path Set_Aside();

    // Quiet time after the last change, and the least time between two copies.
    int Delay_Ms = 3000;
    int Interval_Ms = 60000;
    bool Pending() const { return Timer.isActive(); }

signals:
    void Written();

private:
    void Write_Now();

    std::filesystem::path Dir;
    std::function<bool(const std::filesystem::path&)> Write;
    QTimer Timer;
    QElapsedTimer Since_Write;
    QElapsedTimer Since_First_Change;
    QString Project_File;
    QLockFile Lock;
};
