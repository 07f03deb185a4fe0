// The form for one anniversary: its name, whether it is a birthday, its
// lunar or Gregorian date, the year it began and where it goes in a year
// that lacks its day. What will happen in such years is said below the
// form as the user types; what cannot be kept is said there too, and the
// form stays open with everything in it until it can be saved.
#pragma once

#include <QDialog>

#include <functional>

#include "anniversaries/Anniversary.h"
#include "engine/ChineseCalendar.h"

class QCheckBox;

namespace anniversaries {
class AnniversaryStore;
}
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace calendar {

// An anniversary on `day`: its lunar date where the engine has one (else
// its Gregorian date), and that day's year offered as the origin, unticked.
anniversaries::Anniversary AnniversaryOnDay(DateCn::TDateTime day);

class AnniversaryEditor : public QDialog {
    Q_OBJECT
public:
    // Keeps the anniversary; false, with `error` set, leaves the form open.
    using Save = std::function<bool(anniversaries::Anniversary& a, QString& error)>;

    AnniversaryEditor(const anniversaries::Anniversary& start, DateCn::TDateTime today, Save save,
                      QWidget* parent = nullptr);

    // The anniversary the form shows now.
    anniversaries::Anniversary anniversary() const;
    // The text below the form: notes, problems, the next date.
    QString message() const;

    void accept() override;

private:
    void fillMonthsAndDays();
    void refresh();

    anniversaries::Anniversary start_;
    DateCn::DayNumber today_;
    Save save_;
    QLineEdit* name_ = nullptr;
    QComboBox* kind_ = nullptr;
    QComboBox* calendar_ = nullptr;
    QComboBox* month_ = nullptr;
    QCheckBox* leap_ = nullptr;
    QComboBox* day_ = nullptr;
    QCheckBox* hasOrigin_ = nullptr;
    QSpinBox* origin_ = nullptr;
    QComboBox* missing_ = nullptr;
    QLabel* message_ = nullptr;
    QString error_;
};

// Opens the form on `start` over `parent` and keeps what the user saves in
// `store`: added when `start` has no UID yet, else updated. True when
// something was saved; `saved` is then what was kept.
bool EditInStore(anniversaries::AnniversaryStore& store, const anniversaries::Anniversary& start,
                 DateCn::TDateTime today, QWidget* parent,
                 anniversaries::Anniversary* saved = nullptr);

}  // namespace calendar
