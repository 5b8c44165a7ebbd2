#pragma once

// A collection whose pages lie in folders, for the distribution's tests.

#include "testdatabase.h"

#include <vector>

// Folders nested two and three deep, both separators, pages at the top,
// a record without content and one that matches nothing in its folder.
inline std::vector<TestRecord> folderCollection()
{
    return {
        {u"傷寒論．卷一"_qs, u"tcm\\457\\0001.htm"_qs, u"桂枝湯：桂枝三兩，芍藥三兩。"_qs, u"2000-01-09 00:00:00"_qs},
        {u"傷寒論．卷二"_qs, u"tcm\\457\\0002.htm"_qs, u"桂枝加芍藥湯。"_qs, u"2000-01-08 00:00:00"_qs},
        {u"傷寒論．卷三"_qs, u"tcm\\457\\0003.htm"_qs, u"麻黃湯。"_qs, u"2000-01-07 00:00:00"_qs},
        {u"金匱．上"_qs, u"tcm\\458/a.htm"_qs, u"芍藥甘草湯，桂枝去芍藥湯。"_qs, u"2000-01-06 00:00:00"_qs},
        {u"金匱．下"_qs, u"tcm\\458\\b.htm"_qs, QVariant(), u"2000-01-05 00:00:00"_qs},
        {u"雜記"_qs, u"other/x.htm"_qs, u"桂枝"_qs, u"2000-01-04 00:00:00"_qs},
        {u"頂"_qs, u"top.htm"_qs, u"桂枝芍藥"_qs, u"2000-01-03 00:00:00"_qs},
        {u"頂二"_qs, u"top2.htm"_qs, u"甘草"_qs, u"2000-01-02 00:00:00"_qs},
        {u"傷寒論．脈"_qs, u"tcm\\457\\sub\\c.htm"_qs, u"脉浮，宜桂枝湯，芍藥。"_qs, u"2000-01-01 00:00:00"_qs},
    };
}
