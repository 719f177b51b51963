/*
 * Finds the Markdown guide on disk and shows it in a text browser that fills a non-modal dialog.
 * Show_Guide takes the first candidate path that is a file, loads it, narrows the pictures that
 * are too wide and brings the window to the front. The pictures are fitted after loading because
 * the fitting edits the formats inside the loaded document.
 */
#include "ui/dialogs/User_Guide_Form.h"

#include "config/Rebound_tester_config.h"
#include "prompts/Ui_Prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString Guide_Name = QStringLiteral("使用说明.md");

// Screenshots are as wide as the windows they show: each is drawn at most `width` wide, so the
// guide reads without scrolling sideways.
void Fit_Images(QTextDocument& document, int width) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Ordinary text gives an invalid image format, so only picture fragments get past the
            // next check.
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            if (!fragment.isValid() || !image.isValid())
                continue;
            const QImage picture =
                document.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
            // A picture that could not be loaded is null and keeps its format, as does one that
            // already fits.
            if (picture.isNull() || picture.width() <= width)
                continue;
            image.setWidth(width);
            // Keeps the proportions: a picture of 1640 by 1000 fitted to 820 becomes 1000 * 820 /
            // 1640 = 500 high.
            image.setHeight(picture.height() * width / double(picture.width()));
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            // KeepAnchor leaves the selection's start in place, so the new format covers just this
            // fragment.
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
}

} // namespace

TUser_Guide_Form::TUser_Guide_Form(QWidget* parent) : QDialog(parent), Browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("User_Guide_Form"));
    setWindowTitle(QStringLiteral("使用说明"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);
    resize(900, 760);
    Browser->setObjectName(QStringLiteral("Guide_Browser"));
    Browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);
}

QStringList TUser_Guide_Form::Guide_Candidates() {
    // Passed on as UTF-16, so folder names outside the local 8-bit encoding survive.
    const QString home = QString::fromStdU16String(Config().Get_App_Dir().u16string());
    const QDir exe(QCoreApplication::applicationDirPath());
    // The order is the priority: a guide in the home folder wins over those placed relative to the
    // executable.
    return {QDir(home).filePath(QStringLiteral("docs/") + Guide_Name),
            exe.filePath(QStringLiteral("docs/") + Guide_Name),
            exe.filePath(QStringLiteral("../share/qx580/docs/") + Guide_Name)};
}

QString TUser_Guide_Form::Guide_File() {
    for (const QString& candidate : Guide_Candidates())
        if (QFileInfo(candidate).isFile())
            return QFileInfo(candidate).absoluteFilePath();
    return QString();
}

void TUser_Guide_Form::Show_Guide() {
    const QString file = Guide_File();
    if (file.isEmpty()) {
        Ui_Prompts::Get().Message(QStringLiteral("没有找到使用说明"));
        return;
    }
    // The source's folder resolves the guide's pictures.
    Browser->setSource(QUrl::fromLocalFile(file), QTextDocument::MarkdownResource);
    // Needs the document that setSource has just filled; 820 stays below the 900 the dialog opens
    // with.
    Fit_Images(*Browser->document(), 820);
    show();
    // show() does nothing for a guide that is already open behind another window; these two calls
    // bring it forward.
    raise();
    activateWindow();
}
