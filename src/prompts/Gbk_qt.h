#pragma once

#include <QString>

#include <functional>

#include <string>
#include <string_view>

// The widgets' edge of the GBK world: records hold GBK bytes, Qt holds UTF-16.
QString Qt_From_Gbk(std::string_view gbk);
std::string Gbk_From_Qt(const QString& text);

class QLineEdit;

// True when GBK holds every character of `text` (saved, it would come back the same).
bool Gbk_Can_Hold(const QString& text);
// The field refuses typing or pasting that GBK cannot hold (the text stays as it was) and calls
// `refused` then: saved, such a character would become "?" without a word.
void Refuse_Non_Gbk(QLineEdit* field, std::function<void()> refused);
// The note shown for a refused entry: "含有不能保存的字符".
QString Non_Gbk_Note();

// A failed write's message followed by the reason the write gave ("文件只读", "磁盘空间不足", the
// system's text), when one is known.
QString Qt_With_Write_Reason(const QString& message);
