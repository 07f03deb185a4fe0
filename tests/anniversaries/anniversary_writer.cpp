// A second process for the concurrency test: adds COUNT anniversaries named
// PREFIX0, PREFIX1, ... to the file at PATH, each through its own store, as
// another running copy of the program would.
#include <cstdio>

#include "anniversaries/AnniversaryStore.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: anniversary_writer PATH PREFIX COUNT\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = QString::fromLatin1(argv[3]).toInt();
    for (int i = 0; i < count; ++i) {
        anniversaries::AnniversaryStore store(path);
        store.load();
        anniversaries::Anniversary a;
        a.name = prefix + QString::number(i);
        a.month = 1 + i % 12;
        a.day = 1 + i % 30;
        if (!store.add(a)) {
            std::fprintf(stderr, "%s\n", store.error().toUtf8().constData());
            return 1;
        }
    }
    return 0;
}
