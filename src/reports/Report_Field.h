#pragma once

#include <QString>

// One named field of a loaded template. It keeps the value last given to it until it is set again.
class Report_Field {
public:
    explicit Report_Field(const QString& name) : Name(name) {}

    const QString& Get_Name() const { return Name; }
    const QString& Value() const { return Text; }

    void Set_Text(const QString& text) { Text = text; }
    void Set_Integer(int value) { Text = QString::number(value); }
    void Clear() { Text.clear(); }

private:
    QString Name;
    QString Text;
};
