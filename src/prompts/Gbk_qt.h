#pragma once

#include <QString>

#include <string>
#include <string_view>

// The widgets' edge of the GBK world: records hold GBK bytes, Qt holds UTF-16.
QString Qt_From_Gbk(std::string_view gbk);
std::string Gbk_From_Qt(const QString& text);
