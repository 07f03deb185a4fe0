// The anniversaries file on disk: kept safe from whatever is found in its
// place, written whole, and shared by two running copies.
#include <gtest/gtest.h>

#include "tests/anniversaries/Printers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "anniversaries/AnniversaryStore.h"

namespace {

using anniversaries::Anniversary;
using anniversaries::AnniversaryStore;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

Anniversary grandma() {
    Anniversary a;
    a.name = QStringLiteral("奶奶生日");
    a.month = 3;
    a.day = 8;
    a.originYear = 1946;
    return a;
}

class Store : public testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("omenwise/anniversaries.ics")); }
    QStringList asideFiles() const {
        return QDir(dir.filePath(QStringLiteral("omenwise")))
            .entryList({QStringLiteral("anniversaries.unreadable-*")},
                       QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden);
    }
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("omenwise")))); }

    QTemporaryDir dir;
};

TEST_F(Store, TheFileLivesInTheUsersDataFolder) {
    EXPECT_EQ(AnniversaryStore::defaultPath(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  QStringLiteral("/omenwise/anniversaries.ics"));
}

TEST_F(Store, AddsUpdatesAndRemovesInAFileOnlyItsOwnerReads) {
    AnniversaryStore store(path());
    store.load();
    EXPECT_TRUE(store.list().empty());
    EXPECT_TRUE(store.takeNotice().isEmpty());

    Anniversary a = grandma();
    ASSERT_TRUE(store.add(a)) << store.error().toStdString();
    EXPECT_FALSE(a.uid.isEmpty());
    EXPECT_EQ(QFileInfo(path()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    a.name = QStringLiteral("奶奶八十大寿");
    ASSERT_TRUE(store.update(a));
    AnniversaryStore again(path());
    again.load();
    ASSERT_EQ(again.list().size(), 1u);
    EXPECT_EQ(again.list().front().name, QStringLiteral("奶奶八十大寿"));

    ASSERT_TRUE(store.remove(a.uid));
    again.load();
    EXPECT_TRUE(again.list().empty());
}

TEST_F(Store, WhatTheUserGetsWrongIsRefusedWithAReasonAndNothingWritten) {
    AnniversaryStore store(path());
    store.load();
    const std::function<void(Anniversary&)> faults[] = {
        [](Anniversary& a) { a.name = QString(); },
        [](Anniversary& a) { a.name = QStringLiteral(" \t　"); },
        [](Anniversary& a) { a.name = QString(2000, QChar(u'长')); },
        [](Anniversary& a) { a.day = 0; },
        [](Anniversary& a) { a.day = 31; },
        [](Anniversary& a) { a.month = 13; },
        [](Anniversary& a) { a.originYear = 1200; },
    };
    for (const auto& fault : faults) {
        Anniversary a = grandma();
        fault(a);
        EXPECT_FALSE(store.add(a));
        EXPECT_FALSE(store.error().isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(path()));
}

// What may be found where the file should be. Each is moved aside whole,
// the user is told once, and the list starts empty and can be added to.
struct Fault {
    const char* what;
    std::function<void(const QString& path)> make;
};

TEST_F(Store, AFileThatCannotBeReadIsMovedAsideNeverOverwritten) {
    const Fault faults[] = {
        {"a folder",
         [](const QString& p) {
             QDir().mkpath(p);
             writeAll(p + QStringLiteral("/inside"), "kept");
         }},
        {"not iCalendar", [](const QString& p) { writeAll(p, "奶奶生日 三月初八\n"); }},
        {"a calendar cut short",
         [](const QString& p) { writeAll(p, "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\n"); }},
        {"binary with NULs", [](const QString& p) { writeAll(p, QByteArray(300, '\0') + "BEGIN"); }},
        {"10 MB",
         [](const QString& p) {
             QByteArray big = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
             while (big.size() < 10 * 1024 * 1024) big += "X-PADDING:" + QByteArray(60, 'x') + "\r\n";
             writeAll(p, big + "END:VCALENDAR\r\n");
         }},
        {"a FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p), 0600), 0); }},
        {"unreadable",
         [](const QString& p) {
             writeAll(p, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
             QFile::setPermissions(p, QFile::Permissions());
         }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        if (QString::fromLatin1(fault.what) == QLatin1String("unreadable") && ::geteuid() == 0)
            continue;  // root reads it all the same
        QDir(dir.filePath(QStringLiteral("omenwise"))).removeRecursively();
        QDir().mkpath(dir.filePath(QStringLiteral("omenwise")));
        fault.make(path());
        const QFileInfo before(path());
        const QByteArray bytes = before.isFile() && before.size() > 0 ? readAll(path()) : QByteArray();

        AnniversaryStore store(path());
        store.load();
        EXPECT_TRUE(store.list().empty());
        const QStringList aside = asideFiles();
        ASSERT_EQ(aside.size(), 1);
        const QString notice = store.takeNotice();
        EXPECT_TRUE(notice.contains(aside.front())) << notice.toStdString();
        EXPECT_TRUE(store.takeNotice().isEmpty()) << "told once";
        const QString asidePath = dir.filePath(QStringLiteral("omenwise/") + aside.front());
        if (!bytes.isEmpty()) {
            EXPECT_EQ(readAll(asidePath), bytes);
        }
        if (before.isDir()) {
            EXPECT_EQ(readAll(asidePath + QStringLiteral("/inside")), "kept");
        }

        Anniversary a = grandma();
        ASSERT_TRUE(store.add(a)) << store.error().toStdString();
        AnniversaryStore again(path());
        again.load();
        EXPECT_EQ(again.list().size(), 1u);
        EXPECT_TRUE(again.takeNotice().isEmpty());
        EXPECT_EQ(asideFiles(), aside);
    }
}

TEST_F(Store, AFileSpoiledWhileRunningIsMovedAsideAndOurListWrittenAfresh) {
    AnniversaryStore store(path());
    store.load();
    Anniversary first = grandma();
    ASSERT_TRUE(store.add(first));
    writeAll(path(), "garbage from somewhere\n");

    Anniversary second = grandma();
    second.name = QStringLiteral("爷爷生日");
    ASSERT_TRUE(store.add(second)) << store.error().toStdString();
    EXPECT_FALSE(store.takeNotice().isEmpty());
    ASSERT_EQ(asideFiles().size(), 1);
    EXPECT_EQ(store.list().size(), 2u);
}

// Another copy writing the file holds the lock: what we read meanwhile may be
// its file halfway, and only what we read under the lock may be set aside.
TEST_F(Store, AFileAnotherCopyIsReplacingIsNotSetAside) {
    {
        AnniversaryStore other(path());
        Anniversary a = grandma();
        ASSERT_TRUE(other.add(a));
    }
    const QByteArray good = readAll(path());
    writeAll(path(), "BEGIN:VCALENDAR\r\nBEGIN:VEV");

    QLockFile theirs(path() + QStringLiteral(".lock"));
    ASSERT_TRUE(theirs.tryLock(0));
    bool replaced = false;
    std::thread replacing([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        QSaveFile out(path());
        replaced = out.open(QIODevice::WriteOnly) && out.write(good) == good.size() && out.commit();
        theirs.unlock();
    });
    AnniversaryStore store(path());
    store.load();
    replacing.join();
    ASSERT_TRUE(replaced);
    EXPECT_EQ(store.list().size(), 1u);
    EXPECT_TRUE(store.takeNotice().isEmpty());
    EXPECT_TRUE(asideFiles().isEmpty());
    EXPECT_EQ(readAll(path()), good);
}

TEST_F(Store, WithoutTheLockAnUnusableFileStaysAsItIs) {
    writeAll(path(), "garbage from somewhere\n");
    QLockFile theirs(path() + QStringLiteral(".lock"));
    ASSERT_TRUE(theirs.tryLock(0));
    AnniversaryStore store(path());
    store.lockTimeoutMs = 100;
    store.load();
    EXPECT_TRUE(store.list().empty());
    const QString notice = store.takeNotice();
    EXPECT_TRUE(notice.contains(path())) << notice.toStdString();
    EXPECT_TRUE(asideFiles().isEmpty());
    EXPECT_EQ(readAll(path()), "garbage from somewhere\n");

    // Once the other copy is done, it is set aside as any unusable file is.
    theirs.unlock();
    store.load();
    EXPECT_EQ(asideFiles().size(), 1);
}

TEST_F(Store, TwoRunningCopiesKeepEachOthersAdditions) {
    AnniversaryStore mine(path());
    mine.load();
    Anniversary own = grandma();
    ASSERT_TRUE(mine.add(own));

    const int perWriter = 15;
    QProcess a, b;
    a.start(QStringLiteral(ANNIVERSARY_WRITER), {path(), QStringLiteral("a"), QString::number(perWriter)});
    b.start(QStringLiteral(ANNIVERSARY_WRITER), {path(), QStringLiteral("b"), QString::number(perWriter)});
    ASSERT_TRUE(a.waitForStarted(10000));
    ASSERT_TRUE(b.waitForStarted(10000));
    // Meanwhile every read finds a whole file.
    int reads = 0, torn = 0;
    QElapsedTimer bound;
    bound.start();
    while ((a.state() != QProcess::NotRunning || b.state() != QProcess::NotRunning) &&
           bound.elapsed() < 90000) {
        AnniversaryStore reader(path());
        reader.load();
        if (!reader.takeNotice().isEmpty()) ++torn;
        ++reads;
        a.waitForFinished(5);
        b.waitForFinished(5);
    }
    if (a.state() != QProcess::NotRunning) a.waitForFinished(10000);
    if (b.state() != QProcess::NotRunning) b.waitForFinished(10000);
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";

    // Our next change starts from the file as the others left it.
    own.name = QStringLiteral("奶奶八十大寿");
    ASSERT_TRUE(mine.update(own));
    EXPECT_EQ(mine.list().size(), 1u + 2 * perWriter);
    EXPECT_TRUE(asideFiles().isEmpty());
}

TEST_F(Store, AnEditOfOneAnotherCopyRemovedBringsItBack) {
    AnniversaryStore mine(path()), theirs(path());
    mine.load();
    Anniversary a = grandma();
    ASSERT_TRUE(mine.add(a));
    theirs.load();
    ASSERT_TRUE(theirs.remove(a.uid));
    a.name = QStringLiteral("奶奶生日（改）");
    ASSERT_TRUE(mine.update(a));
    ASSERT_EQ(mine.list().size(), 1u);
    EXPECT_EQ(mine.list().front().name, a.name);
}

}  // namespace
