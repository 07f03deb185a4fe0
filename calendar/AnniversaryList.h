// The 纪念日 window: the user's anniversaries by their next date, with add,
// edit, delete and export, every one by keyboard too (Insert, Enter,
// Delete), every control named for a screen reader.
#pragma once

#include <QDialog>

#include <functional>

#include "anniversaries/AnniversaryStore.h"
#include "platform/Clock.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace calendar {

class AnniversaryList : public QDialog {
    Q_OBJECT
public:
    // `store` and `clock` must outlive the window.
    AnniversaryList(anniversaries::AnniversaryStore& store, const platform::Clock& clock,
                    QWidget* parent = nullptr);

    // Reads the file again (another copy may have changed it) and lists it.
    void reload();

    void addAnniversary();
    void editCurrent();
    void removeCurrent();
    void exportFile();

    // Asked before a delete; a message box unless a test answers.
    std::function<bool(const QString& question)> confirm;

signals:
    // An anniversary was added, changed or removed.
    void changed();

private:
    void fill(const QString& selectUid);
    QString currentUid() const;

    anniversaries::AnniversaryStore& store_;
    const platform::Clock& clock_;
    QListWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* remove_ = nullptr;
};

}  // namespace calendar
