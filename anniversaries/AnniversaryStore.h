// The user's anniversaries file, $XDG_DATA_HOME/omenwise/anniversaries.ics.
//
// Every change (add, update, remove) takes a lock beside the file, reads
// the file as it is by then, applies itself and replaces the file
// atomically, so two running copies neither tear the file nor drop each
// other's additions. A file that cannot be used (a folder, unreadable, too
// large, not iCalendar) is never overwritten: it is moved aside under a new
// name (under the lock too, so that a good file another copy has just put
// in its place is never the one moved), the user is told once, and the list
// starts empty.
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

#include "anniversaries/Anniversary.h"
#include "anniversaries/IcsDocument.h"

namespace anniversaries {

// What reading an anniversaries file found. Reading changes nothing.
struct FileReading {
    enum Status { Missing, Ok, Folder, NotAFile, TooLarge, Unreadable, NotCalendar };
    Status status = Missing;
    IcsDocument document;  // the file's calendar when Ok (empty for an empty file)
    qint64 size = 0;       // its size in bytes
    QString error;         // the system's words, when Unreadable
};
FileReading ReadAnniversaryFile(const QString& path);

class AnniversaryStore {
public:
    explicit AnniversaryStore(QString path);

    // The file in the user's data folder (QStandardPaths), whether or not it exists.
    static QString defaultPath();

    const QString& path() const { return path_; }

    // Reads the file; a missing one is an empty list. An unusable one is
    // moved aside once the lock is had; without the lock it stays where it
    // is, the list is empty and the notice says so.
    void load();

    const std::vector<Anniversary>& list() const { return list_; }
    // The anniversary with that UID, or nullptr.
    const Anniversary* find(const QString& uid) const;

    // Gives `a` a new UID (and, without one, this year as its first year)
    // and adds it. False, with error() saying why, when nothing was written.
    bool add(Anniversary& a);
    bool update(const Anniversary& a);
    bool remove(const QString& uid);

    // Why the last change failed, one plain sentence.
    const QString& error() const { return error_; }
    // What happened to an unusable file, to show the user once: the next
    // call returns "" until another file is moved aside.
    QString takeNotice();

    // Larger files are taken for something else and moved aside.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;
    // How long a change, or setting an unusable file aside, waits for
    // another copy's change to finish; tests shorten it.
    static constexpr int LockTimeoutMs = 5000;
    int lockTimeoutMs = LockTimeoutMs;

    // The time written into DTSTAMP; tests fix it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

private:
    enum class Read { Missing, Ok, Unusable };
    Read read(IcsDocument& document, QString& reason) const;
    // Moves the unusable file aside and leaves the notice; false when it
    // could not be moved (then nothing may be written).
    bool setAside(const QString& reason);
    bool change(const std::function<bool(IcsDocument&)>& apply);

    QString path_;
    std::vector<Anniversary> list_;
    IcsDocument lastGood_;
    QString error_;
    QString notice_;
};

}  // namespace anniversaries
