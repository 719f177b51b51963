#include "ui/main_window/Recovery_copy.h"

#include "util/File_helpers.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>

namespace fs = std::filesystem;

Recovery_Copy::Recovery_Copy(fs::path setting_dir, std::function<bool(const fs::path&)> write,
                             QObject* parent)
    : QObject(parent), Dir(std::move(setting_dir)), Write(std::move(write)),
      Lock(QString::fromStdU16String((Dir / "Recovery.lock").u16string())) {
    // Only a lock whose program is gone is stale, however old it is.
    Lock.setStaleLockTime(0);
    std::error_code ec;
    fs::create_directories(Dir, ec);
    Lock.tryLock(0);
    Timer.setSingleShot(true);
    connect(&Timer, &QTimer::timeout, this, &Recovery_Copy::Write_Now);
}

void Recovery_Copy::Changed(const QString& project_file) {
    if (!Owned())
        return;
    Project_File = project_file;
    if (!Since_First_Change.isValid())
        Since_First_Change.start();
    // Quiet for a few seconds, but steady typing still gets a copy within the interval; never two
    // copies closer than the interval.
    qint64 due = std::min<qint64>(Delay_Ms, std::max<qint64>(0, Interval_Ms - Since_First_Change.elapsed()));
    if (Since_Write.isValid())
        due = std::max<qint64>(due, Interval_Ms - Since_Write.elapsed());
    Timer.start(static_cast<int>(std::max<qint64>(0, due)));
}

void Recovery_Copy::Write_Now() {
    if (!Write)
        return;
    std::error_code ec;
    fs::create_directories(Dir, ec);
    const QByteArray name = Project_File.toUtf8();
    // The name first: a copy never stands beside the name of another project.
    const bool named = Write_File_Atomic(Name_File(), [&](std::ostream& out) {
        out.write(name.constData(), name.size());
        return bool(out);
    });
    if (named && Write(File())) {
        Since_Write.start();
        Since_First_Change.invalidate();
        emit Written();
    }
}

void Recovery_Copy::Discard() {
    Timer.stop();
    if (!Owned())
        return;
    Since_First_Change.invalidate();
    std::error_code ec;
    fs::remove(File(), ec);
    fs::remove(Name_File(), ec);
}

bool Recovery_Copy::Exists() const {
    if (!Owned())
        return false;
    std::error_code ec;
    return fs::is_regular_file(File(), ec);
}

QString Recovery_Copy::Original_Name() const {
    QFile file(QString::fromStdU16String(Name_File().u16string()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file name, nothing more: a damaged or foreign file gives none.
    const QByteArray bytes = file.read(64 * 1024);
    const QString name = QString::fromUtf8(bytes);
    return name.contains(QChar::ReplacementCharacter) || name.contains('\n') ? QString() : name;
}

fs::path Recovery_Copy::Set_Aside() {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    std::error_code ec;
    fs::path target;
    for (int n = 0;; ++n) {
        const QString base =
            QStringLiteral("Recovery-") + stamp + (n ? QStringLiteral("-%1").arg(n) : QString());
        target = Dir / (base + QStringLiteral(".prj")).toStdU16String();
        if (!fs::exists(target, ec))
            break;
    }
    fs::rename(File(), target, ec);
    fs::path name_target = target;
    name_target.replace_extension(".name");
    fs::rename(Name_File(), name_target, ec);
    return target;
}
