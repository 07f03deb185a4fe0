#include "platform/WebEngineModule.h"

#include <QDir>

namespace platform {

QStringList webEngineModuleCandidates(const QString& programDir) {
    const QDir dir(programDir);
    const QString name = QStringLiteral("omen_webengine.so");
    return {QDir::cleanPath(dir.filePath(QStringLiteral(OMENWISE_WEBENGINE_MODULE_DIR "/") + name)),
            QDir::cleanPath(dir.filePath(name))};
}

}  // namespace platform
