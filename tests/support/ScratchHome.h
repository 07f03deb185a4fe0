// The user's folders (HOME and the XDG ones) pointed into a temporary folder
// of the test's own, to see what a run writes there. Call before the
// QApplication exists: Qt and the web engine read them once.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QStringList>
#include <QTemporaryDir>

namespace testing_support {

// Lives for the rest of the process, as the folders it stands for do.
inline QTemporaryDir* PointUserFoldersAtScratch() {
    auto* dir = new QTemporaryDir();
    for (const char* name :
         {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DOWNLOAD_DIR"})
        qputenv(name, dir->filePath(QString::fromLatin1(name)).toUtf8());
    return dir;
}

// Every file below `path`, hidden ones too.
inline QStringList FilesUnder(const QString& path) {
    QStringList files;
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files.append(it.next());
    return files;
}

}  // namespace testing_support
