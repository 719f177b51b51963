#pragma once

// Programs of the build machine that the tests read their results with (pdftotext, python3).
// The Windows build's tests run under Wine, which starts Linux programs too but hands back no
// process handle to wait on: there a shell script runs the program, its output goes to a file,
// and a mark file written after it is waited for. File names for such a program are given as
// Host_Path (the Linux path under Wine).

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>

#ifdef Q_OS_WIN
#include <windows.h>

#include <fstream>
#endif

#ifdef Q_OS_WIN
// Wine's kernel32 knows the Linux path of a Windows one; empty where the path has none.
inline QString Host_Path(const std::filesystem::path& file) {
    using To_Unix = char*(__cdecl*)(const wchar_t*);
    auto to_unix = reinterpret_cast<To_Unix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unix_name = to_unix ? to_unix(std::filesystem::absolute(file).c_str()) : nullptr;
    if (!unix_name)
        return {};
    QString name = QString::fromUtf8(unix_name);
    HeapFree(GetProcessHeap(), 0, unix_name);
    return name;
}

// The standard output of `program` (a Linux path) run with `args`; empty when it did not finish
// within a minute.
inline QByteArray Host_Output(const QString& program, const QStringList& args) {
    namespace fs = std::filesystem;
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    const fs::path base = fs::path(temp) / ("qx580-host-" + std::to_string(GetCurrentProcessId()) + "-" +
                                            std::to_string(GetTickCount64()));
    const fs::path out = fs::path(base).concat(".out"), done = fs::path(base).concat(".done"),
                   script = fs::path(base).concat(".sh");
    auto quoted = [](const QString& word) {
        QString q = word;
        q.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
        return ("'" + q + "'").toStdString();
    };
    // The output files do not exist yet: their folder has a Linux path, so they are named in it.
    const QString folder = Host_Path(base.parent_path());
    const QString name = QString::fromStdU16String(base.filename().u16string());
    {
        std::ofstream sh(script, std::ios::binary);
        sh << quoted(program);
        for (const QString& a : args)
            sh << " " << quoted(a);
        sh << " > " << quoted(folder + "/" + name + ".out") << "\n";
        sh << "echo done > " << quoted(folder + "/" + name + ".done") << "\n";
    }
    std::wstring line = L"sh " + Host_Path(script).toStdWString();
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    QByteArray result;
    if (CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                       &process)) {
        std::error_code ec;
        for (int waited = 0; waited < 60000 && !fs::exists(done, ec); waited += 20)
            Sleep(20);
        QFile file(QString::fromStdU16String(out.u16string()));
        if (fs::exists(done, ec) && file.open(QIODevice::ReadOnly))
            result = file.readAll();
    }
    std::error_code ec;
    for (const fs::path& p : {out, done, script})
        fs::remove(p, ec);
    return result;
}
#else
inline QString Host_Path(const std::filesystem::path& file) {
    return QString::fromStdU16String(file.u16string());
}

inline QByteArray Host_Output(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning() << program << process.readAllStandardError();
    return process.readAllStandardOutput();
}
#endif
