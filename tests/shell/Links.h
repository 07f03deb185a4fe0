// The main window's link column, top to bottom: each label, where it leads,
// where it sits in the column and how a screen reader says it.
#pragma once

#include "shell/Addresses.h"

namespace shell_testing {

struct Link {
    const char* name;
    const char* address;
    int top;
    const char* spoken;  // what a screen reader says: the marks [荐] and (推荐) as the word
};

inline constexpr Link kLinks[] = {
    {"Label2", Addresses::TargetA, 12, "灵兆记事本 推荐"},
    {"Label3", Addresses::TargetB, 34, "灵兆天气通 推荐"},
    {"Label4", Addresses::TargetC, 58, "灵兆通讯录"},
    {"Label1", Addresses::TargetD, 82, "灵兆日记本"},
    {"Label5", Addresses::TargetB, 106, "灵兆记账本"},
    {"Label6", Addresses::TargetB, 130, "灵兆闹钟"},
    {"Label7", Addresses::TargetB, 154, "灵兆便签"},
    {"Label8", Addresses::TargetB, 178, "灵兆计算器"},
    {"Label9", Addresses::TargetB, 202, "灵兆解梦"},
    {"Label10", Addresses::TargetB, 226, "灵兆起名"},
    {"Label12", Addresses::TargetB, 249, "灵兆字典"},
    {"Label13", Addresses::TargetB, 273, "灵兆相册"},
    {"Label14", Addresses::TargetB, 297, "灵兆播放器"},
    {"Label11", Addresses::TargetE, 321, "示例浏览器 推荐"},
    {"Label15", Addresses::TargetF, 345, "示例输入法 推荐"},
    {"Label16", Addresses::TargetG, 369, "示例杀毒软件 推荐"},
    {"Label17", Addresses::TargetH, 393, "示例下载器 推荐"},
};

}  // namespace shell_testing
