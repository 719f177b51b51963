/*
 * Converts text between Qt strings and GBK bytes by way of UTF-8, and uses the same round trip to
 * keep unsupported characters out of line edits.
 */
#include "prompts/Gbk_qt.h"

#include "util/File_helpers.h"
#include "util/Gbk_codec.h"

#include <QLineEdit>
#include <QValidator>

QString Qt_From_Gbk(std::string_view gbk) { return QString::fromStdString(Gbk_To_Utf8(gbk)); }

std::string Gbk_From_Qt(const QString& text) { return Utf8_To_Gbk(text.toStdString()); }

bool Gbk_Can_Hold(const QString& text) {
    // A character GBK lacks comes back as "?": only a text that survives the trip is kept.
    const std::string utf8 = text.toStdString();
    return Gbk_To_Utf8(Utf8_To_Gbk(utf8)) == utf8;
}

namespace {

class Gbk_Validator : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid, not Intermediate, makes the line edit reject the change and emit inputRejected.
    State validate(QString& input, int&) const override { return Gbk_Can_Hold(input) ? Acceptable : Invalid; }
};

} // namespace

void Refuse_Non_Gbk(QLineEdit* field, std::function<void()> refused) {
    // The field is the validator's parent and the connection's context, so both end with it.
    field->setValidator(new Gbk_Validator(field));
    QObject::connect(field, &QLineEdit::inputRejected, field, [refused = std::move(refused)] {
        if (refused)
            refused();
    });
}

QString Non_Gbk_Note() {
    return QStringLiteral("含有不能保存的字符");
}

QString Qt_With_Write_Reason(const QString& message) {
    return message + Qt_From_Gbk(Last_Write_Failure());
}
