#pragma once

#include <QString>

#include <string>
#include <string_view>

// The widgets' edge of the GBK world: records hold GBK bytes, Qt holds UTF-16.
QString Qt_From_Gbk(std::string_view gbk);
std::string Gbk_From_Qt(const QString& text);

// A failed write's message followed by the reason the write gave ("文件只读", "磁盘空间不足", the
// system's text), when one is known.
QString Qt_With_Write_Reason(const QString& message);
