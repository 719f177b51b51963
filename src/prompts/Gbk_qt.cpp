#include "prompts/Gbk_qt.h"

#include "util/File_helpers.h"
#include "util/Gbk_codec.h"

QString Qt_From_Gbk(std::string_view gbk) { return QString::fromStdString(Gbk_To_Utf8(gbk)); }

std::string Gbk_From_Qt(const QString& text) { return Utf8_To_Gbk(text.toStdString()); }

QString Qt_With_Write_Reason(const QString& message) {
    return message + Qt_From_Gbk(Last_Write_Failure());
}
