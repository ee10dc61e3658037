// Input boxes the program builds in code: one picture field under its prompt, or several labelled
// string fields. Both lay their fields out one under the other in a small dialog with OK and Cancel
// centred below, in the program's run-time form font.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

namespace vcl {
class PictureEdit;
}
class QPushButton;

class TRunTimeInputBox : public QDialog {
    Q_OBJECT
  public:
    explicit TRunTimeInputBox(const QString& caption, QWidget* parent = nullptr);

    // A label with the prompt (its accelerator focuses the field) and the field under it.
    vcl::PictureEdit* AddField(const QString& prompt);
    // Places OK and Cancel below the fields and fits the height to them.
    void Finish(bool okIsDefault);
    // Runs modally; true on OK.
    bool Run(const QString& prompt);

    const QList<vcl::PictureEdit*>& Fields() const { return fields_; }
    QPushButton* OkButton() const { return ok_; }

  private:
    int y_ = 10;
    QList<vcl::PictureEdit*> fields_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Data types of the picture field as the forms number them (0 string ... 14 date, 15 time). With a
// mask the field takes no more characters than the mask has; without one any text. The field starts
// with Text (read as a number for the integer and floating types, empty for the logical ones); OK
// puts the field's text into Text and answers true.
bool AskPictureText(const QString& caption, const QString& prompt, QString& text, const QString& mask,
                    int dataType);
// One string field per prompt, showing values[i] and masked by masks[i] when there is one (otherwise up
// to 255 characters). OK overwrites values with the fields' texts and answers true; Cancel leaves them.
bool AskFields(const QString& caption, const QStringList& prompts, QStringList& values,
               const QStringList& masks);
