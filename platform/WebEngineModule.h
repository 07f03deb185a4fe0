// Where the program looks for its web-engine module (omen_webengine.so).
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The places to try, in order, for a program running from `programDir`: the
// library folder an installed copy keeps it in, reached by the same relative
// path as between the installed program and module folders (the build tree
// keeps that layout too), then beside the program. Only paths relative to the
// program are tried, so a copy moved elsewhere as a whole keeps working.
QStringList webEngineModuleCandidates(const QString& programDir);

}  // namespace platform
