// The report template parser on arbitrary bytes: it accepts or refuses with a reason, and an
// accepted template composes its parts with values for every name it reported.
#include "reports/Report_Template.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Report_Template t;
    QString error;
    const bool ok = t.Parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &error);
    if (!ok) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    Report_Template::Values values;
    for (const QString& name : t.Field_Names())
        values.insert(name, name.size() % 2 ? QString() : QStringLiteral("<v&>"));
    (void)t.Compose_Body(values, {values, {}});
    (void)t.Compose_Header(values, 1, 2);
    (void)t.Compose_Footer(values, 2, 2);
    return 0;
}
