// Line edits over the mask engines: the class library's masked edit (MaskEdit) and the picture field
// (PictureEdit). The widget only shows the engine's row and forwards keys to it: typed and pasted text,
// Backspace, Delete and Insert go to the engine, cursor keys and selection stay the line edit's. Changes
// that do not come through keys (a drop, an input method's preedit) are refused by showing the row again.
// With an empty mask both behave as a plain line edit.
#pragma once

#include "platform/vcl/EditMask.h"
#include "platform/vcl/PictureMask.h"

#include <QLineEdit>

#include <memory>

namespace vcl {

class MaskedLineEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit MaskedLineEdit(QWidget* parent = nullptr);

  protected:
    // The engine behind the edit; nullptr while there is no mask.
    virtual MaskEngine* engine() = 0;
    // Shows the engine's row again, the cursor where the engine has it.
    void showEngine();

    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

  private:
    void takeSelection();
    void typeText(const QString& text);
    // Shows the row after a user's edit, which marks the edit modified as typing into a line does.
    void showUserEdit();

    bool showing_ = false;
};

class MaskEdit : public MaskedLineEdit {
    Q_OBJECT
  public:
    explicit MaskEdit(QWidget* parent = nullptr);

    QString editMask() const { return maskText_; }
    void setEditMask(const QString& mask);
    // The text as the mask gives it back (literals saved or not); the plain text without a mask.
    QString value() const;
    void setValue(const QString& value);
    // Every required place is filled (always true without a mask).
    bool isComplete() const;
    const EditMask* mask() const { return mask_.get(); }

  protected:
    MaskEngine* engine() override { return mask_.get(); }

  private:
    QString maskText_;
    std::unique_ptr<EditMask> mask_;
};

class PictureEdit : public MaskedLineEdit {
    Q_OBJECT
  public:
    explicit PictureEdit(QWidget* parent = nullptr);

    QString pictureMask() const { return maskText_; }
    // A new mask empties the field; the maximum length becomes the mask's length.
    void setPictureMask(const QString& mask);
    PictureType dataType() const { return type_; }
    void setDataType(PictureType type);
    int epoch() const { return epoch_; }
    void setEpoch(int epoch);
    void setUserChars(QChar code, const QString& chars);
    // Overtype only, the Insert key notwithstanding.
    void setForceOvertype(bool on);
    bool forceOvertype() const { return forceOvertype_; }

    // The field's text with literals; the plain text without a mask.
    QString value() const;
    void setValue(const QString& value);
    void setValueWithoutLiterals(const QString& value);
    // The engine, for typed values (number, date, time, logical); nullptr without a mask.
    PictureMask* mask() { return mask_.get(); }
    void refresh() { showEngine(); }

  protected:
    MaskEngine* engine() override { return mask_.get(); }
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    void rebuild();

    QString maskText_;
    PictureType type_ = PictureType::String;
    int epoch_ = dateEpoch();
    bool forceOvertype_ = false;
    QHash<QChar, QString> userChars_;
    std::unique_ptr<PictureMask> mask_;
};

}  // namespace vcl
