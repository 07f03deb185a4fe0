// The export form: which years, what goes in, and where the file goes.
#pragma once

#include <QDialog>

#include <functional>
#include <vector>

#include "anniversaries/Export.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace calendar {

class AnniversaryExport : public QDialog {
    Q_OBJECT
public:
    AnniversaryExport(std::vector<anniversaries::Anniversary> list, int thisYear,
                      QWidget* parent = nullptr);

    anniversaries::ExportOptions options() const;
    QString path() const;
    // What was written, for whoever opened the form to say so.
    QString result() const { return result_; }

    // Writes the file; on a fault says so in the form and stays open.
    void accept() override;

    // Where "浏览…" asks for a file name; a file dialog unless a test answers.
    std::function<QString(const QString& suggested)> chooseFile;
    // Asked before an existing file is replaced.
    std::function<bool(const QString& question)> confirm;

private:
    std::vector<anniversaries::Anniversary> list_;
    QSpinBox* from_ = nullptr;
    QSpinBox* to_ = nullptr;
    QCheckBox* anniversaries_ = nullptr;
    QCheckBox* rscale_ = nullptr;
    QCheckBox* reminder_ = nullptr;
    QCheckBox* festivals_ = nullptr;
    QCheckBox* terms_ = nullptr;
    QCheckBox* holidays_ = nullptr;
    QLineEdit* path_ = nullptr;
    QLabel* message_ = nullptr;
    QString result_;
};

}  // namespace calendar
