// The main window's link column, top to bottom: each label, where it leads
// and where it sits in the column.
#pragma once

#include "shell/Addresses.h"

namespace shell_testing {

struct Link {
    const char* name;
    const char* address;
    int top;
};

inline constexpr Link kLinks[] = {
    {"Label2", Addresses::TargetA, 12},   {"Label3", Addresses::TargetB, 34},
    {"Label4", Addresses::TargetC, 58},   {"Label1", Addresses::TargetD, 82},
    {"Label5", Addresses::TargetB, 106},  {"Label6", Addresses::TargetB, 130},
    {"Label7", Addresses::TargetB, 154},  {"Label8", Addresses::TargetB, 178},
    {"Label9", Addresses::TargetB, 202},  {"Label10", Addresses::TargetB, 226},
    {"Label12", Addresses::TargetB, 249}, {"Label13", Addresses::TargetB, 273},
    {"Label14", Addresses::TargetB, 297}, {"Label11", Addresses::TargetE, 321},
    {"Label15", Addresses::TargetF, 345}, {"Label16", Addresses::TargetG, 369},
    {"Label17", Addresses::TargetH, 393},
};

}  // namespace shell_testing
