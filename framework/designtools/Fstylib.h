// The window "Стили": one sample field per style of the library, drawn in a page view of its own. In
// choose mode a click on a sample picks that style; in save mode the edit panel names the style the field
// is saved as, and a click puts a sample's name there (to overwrite or delete it).
#pragma once

#include "framework/document/Udoc.h"
#include "framework/render/page/Usell.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qor {
class TPPUPreview;
class TStyleLibrary;
}  // namespace qor

class TStyleLibraryForm : public QDialog {
    Q_OBJECT
  public:
    explicit TStyleLibraryForm(QWidget* Owner = nullptr);
    ~TStyleLibraryForm() override;

    // Not owned.
    void SetStyleLibrary(qor::TStyleLibrary* Library);
    qor::TStyleLibrary* StyleLibrary() const { return library_; }

    // The name of the text style clicked, whatever ends the window; "" when none was.
    QString GetTextStyle();
    // The name of the graphic style clicked; "" when the window ends otherwise.
    QString GetGraphStyle();
    // The field saved under the name in the edit (Name proposed) on "Сохранить"; true when it was.
    bool AddTextStyle(const QString& Name, const qor::TDocFld& Fld);
    bool AddGraphStyle(const QString& Name, const qor::TDocFld& Fld);

    // The sample sheet, in the page view's pixels.
    int DrawWidth() const { return drawWidth_; }
    int DrawHeight() const { return drawHeight_; }
    const qor::TDoc& Samples() const { return samples_; }

    qor::TPPUPreview* Preview;
    QWidget* EditPanel;
    QLineEdit* EName;
    QPushButton* BSave;
    QPushButton* BDelete;

  private:
    enum TMode { smChoose, smSave };
    bool Run(TMode Mode, bool Text);
    void DrawStyles();
    void DrawTextStyles();
    void DrawGraphStyles();
    // At the mouse, moved left or up as far as the screen needs.
    void PlaceAtMouse();
    void SampleClicked(const QString& Name);
    void DeleteStyle();

    qor::TStyleLibrary* library_ = nullptr;
    qor::TDoc samples_;
    qor::TSelection selection_;
    QString chosen_;
    TMode mode_ = smChoose;
    bool text_ = true;
    int drawWidth_ = 0, drawHeight_ = 0;
};

// For a caption or a text field the text styles, for a shape the graphic styles: the one clicked is
// written to "Style". True when written; other kinds, and a window closed without a click, write nothing.
bool ApplyStyle(qor::TStyleLibrary* Library, qor::TDocFld& Fld, QWidget* Owner = nullptr);
// Saves the field as a style of its kind, proposing "TextStyle" or "GraphStyle" and the number of styles
// of that kind. True when saved.
bool SaveStyle(qor::TStyleLibrary* Library, const qor::TDocFld& Fld, QWidget* Owner = nullptr);
