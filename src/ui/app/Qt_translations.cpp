#include "ui/app/Qt_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>

namespace {

// The file dialog's type column: Qt's Chinese catalogue lacks these, so "Folder" stood in a
// Chinese dialog.
class File_Type_Texts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const struct {
            const char* source;
            const char* text;
        } texts[] = {{"Folder", "文件夹"}, {"File Folder", "文件夹"}, {"File", "文件"}, {"%1 File", "%1 文件"},
                     {"Drive", "驱动器"},  {"Shortcut", "快捷方式"}, {"Unknown", "未知"}};
        for (const auto& t : texts)
            if (qstrcmp(source, t.source) == 0)
                return QString::fromUtf8(t.text);
        return {};
    }
};

} // namespace

namespace Qt_Translations {

QStringList Folders() {
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
}

bool Install(QCoreApplication& app) {
    QLocale locale = QLocale::system();
    if (locale.language() != QLocale::Chinese)
        locale = QLocale(QLocale::Chinese, QLocale::China);
    // Qt's own dialogs write sizes, dates and month names by the default locale: Chinese as their
    // buttons are, not "Dec" or "unknown" beside "打开".
    QLocale::setDefault(locale);
    auto* translator = new QTranslator(&app);
    for (const QString& folder : Folders()) {
        if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            QCoreApplication::installTranslator(new File_Type_Texts(&app));
            return true;
        }
    }
    delete translator;
    return false;
}

namespace {
bool Dates_Set = false;
}

void Prefer_Chinese_Dates() {
#ifndef _WIN32
    // LC_ALL rules every category: a user who set it chose, and is left alone.
    if (!qEnvironmentVariableIsEmpty("LC_ALL"))
        return;
    const QByteArray time = qEnvironmentVariableIsEmpty("LC_TIME") ? qgetenv("LANG") : qgetenv("LC_TIME");
    if (time.startsWith("zh"))
        return;
    qputenv("LC_TIME", "zh_CN.UTF-8");
    Dates_Set = true;
#endif
}

void Keep_C_Library_Locale() {
#ifndef _WIN32
    // The application sets the C library's locale from the environment as a whole; where the
    // system lacks the Chinese time locale that fails, so every other category is set alone.
    if (!Dates_Set)
        return;
    const char* time = std::setlocale(LC_TIME, nullptr);
    if (time && QByteArray(time).startsWith("zh"))
        return;
    for (int category : {LC_CTYPE, LC_COLLATE, LC_MESSAGES, LC_MONETARY})
        std::setlocale(category, "");
#endif
}

} // namespace Qt_Translations
