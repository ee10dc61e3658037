// The window "Отчет об ошибках обработчика": the checker's text report on one page and its error list
// on the other, filtered by declaration, printed through the print bridge, and, bound to a document,
// leading to the box of an error and correcting it. It works on the working table of the check-error
// tables and writes it back over ERRORS.DBF when it closes. Shown non-modal; frees itself when closed.
#pragma once

#include "exchange/checkerrors/CopyCorrection.h"
#include "exchange/checkerrors/LoadErrors.h"
#include "model/documents/ArcDocument.h"
#include "ui/kit/HelpBtnForm.h"

#include <QPointer>
#include <QRect>
#include <QStringList>

#include <map>
#include <memory>

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TRCReportGrid;
class TDocShowForm;
class TSouz;
namespace vcl {
class Field;
}

// The editor window that shows the document, or none.
TDocShowForm* DocumentWindowOf(TArcDocument* document);

class TfrmRCReport : public THelpBtnForm, public TCheckReportBinding {
    Q_OBJECT
  public:
    explicit TfrmRCReport(QWidget* owner = nullptr);
    ~TfrmRCReport() override;

    // Binds the window to a document whose kind allows correction (a report bound to it before is
    // closed), or with none releases it; the document window's place is kept and given back.
    void BindDocument(TArcDocument* document) override;
    TArcDocument* Document() const { return document_; }

    void SetMode(int mode);
    int Mode() const { return mode_; }
    TSouz* ErrorTable() const;
    // The errors of the copy folder into the error table; false when the load told the user why not.
    bool LoadErrors(const QString& copyFolder, const QString& selectedDecl);
    // The remembered caller's button, disabled until the window closes.
    void SetCallerButton(QAbstractButton* button);

    bool CheckProgram = false;
    bool DirectCorrection = false;
    bool CorrectInCopy = true;
    bool CorrectInArchive = true;
    const TLoadedErrors& Loaded() const { return loaded_; }
    // The names of the copy tables the corrections may open, from the external-document list.
    const QStringList& CopyTableNames() const { return copyTableNames_; }
    // The column lists by name ("slDIZOVErrors", "slDIZOV_848Errors", "slTKSErrors").
    std::map<QString, QStringList> ColumnLists;

    // Events, as the controls call them.
    void RecordChanged();
    void DeclListChanged();
    void PrintErrors();
    void GoToBox();
    void Synchronize();
    // Corrects the current error with its correct value: in the copy, in the archived document, or both.
    void CorrectCurrentError();
    // The copy's field the current error points to, on its record; none when there is none.
    vcl::Field* FindCopyField();
    // Writes the value into the copy field (when chosen and given) and the bound document (when chosen);
    // the error is marked corrected when either took it. True when something was written.
    bool Apply(const QString& value, vcl::Field* copyField);

    QTabWidget* nbReport = nullptr;
    QWidget* pgReport = nullptr;
    QWidget* pgErrors = nullptr;
    QPlainTextEdit* meReport = nullptr;
    TRCReportGrid* grdErrors = nullptr;
    QComboBox* cbDecl = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblND = nullptr;
    QLabel* lblTip = nullptr;
    QLabel* lblRejim = nullptr;
    QLabel* lblTovar = nullptr;
    QPlainTextEdit* meErr_Msg = nullptr;
    QWidget* pnlErr_Msg = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnGoTo = nullptr;
    QPushButton* btnCorrect = nullptr;
    QPushButton* btnPrim = nullptr;
    QCheckBox* cbSync = nullptr;
    QMenu* pmErrors = nullptr;
    QAction* miGoTo = nullptr;
    QAction* miCorrect = nullptr;

    TSouz* szDIZOVErrors = nullptr;
    TSouz* szTKSErrors = nullptr;
    TSouz* szDIZOV_848Errors = nullptr;
    TSouz* szErr_Msg = nullptr;
    TSouz* szOldErrs = nullptr;
    TSouz* szPrim = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void setupColumns(TSouz& table);
    void showFirstRecord();
    void releaseDocument();
    void writeBack();
    void closeTables();
    QString errorText(const QString& field) const;
    int errorInt(const QString& field) const;
    QString regNumberSource() const;
    QString rawErrorText(const QString& field) const;
    TErrorPlace currentPlace() const;
    void goToBox(bool activate);

    int mode_ = 2;
    TArcDocument* document_ = nullptr;
    QPointer<QWidget> documentWindow_;
    QRect savedGeometry_;
    Qt::WindowStates savedState_;
    QPointer<QAbstractButton> caller_;
    TLoadedErrors loaded_;
    QStringList copyTableNames_;
    bool closing_ = false;
    std::unique_ptr<TCopyTables> copyTables_;
};
