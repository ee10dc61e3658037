// The editor window of the older deal passport form ("Паспорт сделки"): an export, import or barter
// passport on the pages "Реквизиты", "Контракт" and "Бартер". The sheet code is chosen when the passport
// is set up (and again by the type button); the boxes, captions and the barter page follow it, and a
// change of direction carries the exporter's data over to the importer's block and back.
#pragma once

#include "ui/passport/PassportWindow.h"

class TfrmPassport : public TPassportWindow {
    Q_OBJECT
  public:
    explicit TfrmPassport(QWidget* parent = nullptr);

    // The "Бартер" page, kept for the sheets to show and hide.
    void Loaded() override;
    // Boxes, captions, the bank code's arrow and the barter page by the sheet code.
    void RefreshView() override;
    // The passport type: "- Экспорт -", "- Импорт -" or "- Бартер -" (an unknown code offers the import);
    // a cancelled choice changes nothing.
    void ChooseFillMode(QObject* argument) override;

  private:
    void buildLayout();
    void installHandlers();
    // The direction of the referenced passport: export or import.
    void chooseReferencedDirection();
    // The bank dialog of the button's tag: 0 the passport's bank, 1 the signing bank, 2 the referenced
    // passport's bank code.
    void bankDialog(QObject* button);
    // The label's check box ("lbl" + X finds "dbe" + X): focused and toggled.
    void labelClick(QObject* label);
    // Shows, hides and renames by sheet.
    void showControl(const QString& name, bool visible);
    void setGroupTitle(const QString& control, const QString& title);

    QWidget* barterPage_ = nullptr;
};
