#include "anniversaries/AnniversaryStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <sys/stat.h>

#include <algorithm>

#include "anniversaries/Occurrences.h"

namespace anniversaries {
namespace {

// QLockFile::tryLock(timeout) sleeps ever longer between looks; short,
// uneven naps give a waiter its turn against a writer that comes back.
bool takeLock(QLockFile& lock, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    for (unsigned attempt = 0;; ++attempt) {
        if (lock.tryLock(0)) return true;
        if (lock.error() != QLockFile::LockFailedError) return false;
        if (waited.elapsed() >= timeoutMs) return false;
        QThread::msleep(2 + (attempt * 7) % 11);
    }
}

QString megabytes(qint64 bytes) {
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

}  // namespace

AnniversaryStore::AnniversaryStore(QString path) : path_(std::move(path)) {}

QString AnniversaryStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/omenwise/anniversaries.ics");
}

const Anniversary* AnniversaryStore::find(const QString& uid) const {
    for (const Anniversary& a : list_)
        if (a.uid == uid) return &a;
    return nullptr;
}

FileReading ReadAnniversaryFile(const QString& path) {
    FileReading r;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return r;
    if (info.isDir()) {
        r.status = FileReading::Folder;
        return r;
    }
    // A FIFO or a device would block or never end.
    if (!info.isFile()) {
        r.status = FileReading::NotAFile;
        return r;
    }
    r.size = info.size();
    if (r.size > AnniversaryStore::MaxFileSize) {
        r.status = FileReading::TooLarge;
        return r;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.status = FileReading::Unreadable;
        r.error = file.errorString();
        return r;
    }
    const QByteArray bytes = file.read(AnniversaryStore::MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > AnniversaryStore::MaxFileSize) {
        r.status = bytes.size() > AnniversaryStore::MaxFileSize ? FileReading::TooLarge
                                                                 : FileReading::Unreadable;
        r.size = std::max<qint64>(r.size, bytes.size());
        r.error = file.errorString();
        return r;
    }
    // An empty file is an empty list: `touch` makes one.
    if (bytes.trimmed().isEmpty()) {
        r.status = FileReading::Ok;
        return r;
    }
    std::optional<IcsDocument> parsed = IcsDocument::parse(bytes);
    if (!parsed) {
        r.status = FileReading::NotCalendar;
        return r;
    }
    r.status = FileReading::Ok;
    r.document = std::move(*parsed);
    return r;
}

AnniversaryStore::Read AnniversaryStore::read(IcsDocument& document, QString& reason) const {
    FileReading r = ReadAnniversaryFile(path_);
    switch (r.status) {
        case FileReading::Missing:
            return Read::Missing;
        case FileReading::Ok:
            document = std::move(r.document);
            return Read::Ok;
        case FileReading::Folder:
            reason = QStringLiteral("它是一个文件夹，不是文件");
            break;
        case FileReading::NotAFile:
            reason = QStringLiteral("它不是普通文件");
            break;
        case FileReading::TooLarge:
            reason = QStringLiteral("它有 %1 MB，纪念日文件最多 %2 MB")
                         .arg(megabytes(r.size), megabytes(MaxFileSize));
            break;
        case FileReading::Unreadable:
            reason = QStringLiteral("无法读取它（%1）").arg(r.error);
            break;
        case FileReading::NotCalendar:
            reason = QStringLiteral("它不是 iCalendar 日历文件，或已经损坏");
            break;
    }
    return Read::Unusable;
}

bool AnniversaryStore::setAside(const QString& reason) {
    const QFileInfo info(path_);
    const QString stamp = now().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside;
    for (int n = 1;; ++n) {
        aside = info.dir().filePath(info.completeBaseName() + QStringLiteral(".unreadable-") + stamp +
                                    (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) +
                                    QStringLiteral(".ics"));
        if (!QFileInfo::exists(aside)) break;
    }
    // A rename keeps every byte, and works on a folder or a file we may not
    // read alike.
    const bool moved = QDir().rename(path_, aside);
    notice_ = QStringLiteral("纪念日文件 %1 无法使用：%2。\n").arg(path_, reason);
    if (moved) {
        notice_ += QStringLiteral("原文件没有删除，也没有改动，已改名保存为 %1。\n"
                                  "Omenwise 从空的纪念日列表开始，新添加的纪念日存入新的文件。")
                       .arg(aside);
    } else {
        notice_ += QStringLiteral("Omenwise 不会改动它，但也无法把它改名移开，所以新添加的纪念日"
                                  "暂时无法保存。请把这个文件移走后重新启动 Omenwise。");
    }
    return moved;
}

void AnniversaryStore::load() {
    IcsDocument document;
    QString reason;
    Read found = read(document, reason);
    if (found == Read::Unusable) {
        // Another copy may be halfway through replacing the file: only under
        // the lock is what we read the file we would move.
        QLockFile lock(path_ + QStringLiteral(".lock"));
        if (takeLock(lock, lockTimeoutMs)) {
            found = read(document, reason);
            if (found == Read::Unusable) setAside(reason);
        } else {
            notice_ = QStringLiteral("纪念日文件 %1 现在无法使用：%2。\n").arg(path_, reason) +
                      (lock.error() == QLockFile::LockFailedError
                           ? QStringLiteral("另一个 Omenwise 正在写入它，所以这次没有动它，"
                                            "纪念日列表暂时是空的。请稍后重新启动 Omenwise。")
                           : QStringLiteral("Omenwise 不会改动它，但无法在它的文件夹里建立锁文件来"
                                            "把它移开，所以纪念日列表暂时是空的。请把这个文件移走后"
                                            "重新启动 Omenwise。"));
        }
    }
    lastGood_ = found == Read::Ok ? std::move(document) : IcsDocument();
    list_ = lastGood_.anniversaries();
}

QString AnniversaryStore::takeNotice() {
    return std::exchange(notice_, QString());
}

bool AnniversaryStore::change(const std::function<bool(IcsDocument&)>& apply) {
    error_.clear();
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath())) {
        error_ = QStringLiteral("无法创建文件夹 %1，纪念日没有保存。").arg(info.absolutePath());
        return false;
    }
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!takeLock(lock, lockTimeoutMs)) {
        error_ = lock.error() == QLockFile::LockFailedError
                     ? QStringLiteral("纪念日文件正被另一个 Omenwise 写入，请稍后再试。")
                     : QStringLiteral("无法在 %1 里建立锁文件，纪念日没有保存。").arg(info.absolutePath());
        return false;
    }

    // What another copy wrote since we last looked is the ground we build on.
    IcsDocument document;
    QString reason;
    switch (read(document, reason)) {
        case Read::Missing:
        case Read::Ok:
            break;
        case Read::Unusable:
            if (!setAside(reason)) {
                error_ = QStringLiteral("纪念日文件 %1 无法使用，也无法移开；纪念日没有保存。").arg(path_);
                return false;
            }
            // Our own last reading of it is the best there is.
            document = lastGood_;
            break;
    }
    if (!apply(document)) return false;

    const QByteArray bytes = document.serialize();
    QSaveFile out(path_);
    const auto failed = [&](const QString& why) {
        out.cancelWriting();
        error_ = QStringLiteral("无法写入 %1（%2），纪念日没有保存。").arg(path_, why);
        return false;
    };
    if (!out.open(QIODevice::WriteOnly)) return failed(out.errorString());
    // Personal data: readable by its owner alone, set before a byte is in it.
    if (::fchmod(out.handle(), S_IRUSR | S_IWUSR) != 0) return failed(QStringLiteral("权限"));
    if (out.write(bytes) != bytes.size()) return failed(out.errorString());
    if (!out.commit()) {
        error_ = QStringLiteral("无法写入 %1（%2），纪念日没有保存。").arg(path_, out.errorString());
        return false;
    }
    lastGood_ = std::move(document);
    list_ = lastGood_.anniversaries();
    return true;
}

bool AnniversaryStore::add(Anniversary& a) {
    if (const QStringList problems = Problems(a); !problems.isEmpty()) {
        error_ = problems.join(QLatin1Char(' '));
        return false;
    }
    Anniversary added = a;
    added.uid = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@omenwise.example");
    if (added.firstYear == 0) added.firstYear = now().toLocalTime().date().year();
    const bool ok = change([&](IcsDocument& document) {
        if (document.put(added, now())) return true;
        error_ = QStringLiteral("日历里找不到%1所在的年份，纪念日没有保存。").arg(DateText(added));
        return false;
    });
    if (ok) a = added;
    return ok;
}

bool AnniversaryStore::update(const Anniversary& a) {
    if (const QStringList problems = Problems(a); !problems.isEmpty()) {
        error_ = problems.join(QLatin1Char(' '));
        return false;
    }
    if (a.uid.isEmpty()) {
        error_ = QStringLiteral("这个纪念日还没有保存过。");
        return false;
    }
    // Removed by another copy in the meantime: the edit brings it back.
    return change([&](IcsDocument& document) {
        if (document.put(a, now())) return true;
        error_ = QStringLiteral("日历里找不到%1所在的年份，纪念日没有保存。").arg(DateText(a));
        return false;
    });
}

bool AnniversaryStore::remove(const QString& uid) {
    // Already gone (another copy removed it) is as good as removed.
    return change([&](IcsDocument& document) {
        document.remove(uid);
        return true;
    });
}

}  // namespace anniversaries
