// The print dispatcher: every printed form of the program leaves through it. A caller names the kind by
// its external document code and the records to print; the dispatcher hands the job to the print
// program QORPRINT (QorPrintTask.h), to the print library beside the program (PrintDocSetup), or to the
// old print module (PrintModule.h), and says whether the job was handed over. It also carries what the
// program reaches only through the old module: the contracts register, a table's error list and the
// module's print setup. One dispatcher lives for the run; destroying it tells the module that the
// program is done with it.
//
// Record numbers: positive, a record of the kind's main archive table; 0, the document open in its
// editor (its working tables in the work folder); -1, a document not in the archive; -2, a blank form;
// -3, the archive records of a separate list.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

class TIntList;
class TPrintLibrary;
class TSouz;

class TDllControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Inited MEMBER Inited)
  public:
    explicit TDllControl(QObject* owner = nullptr);

    // The old print module has the current print settings.
    bool Inited = false;
    // The greeting the old print module is given with the settings (at most 20 characters travel).
    QString CongratulationString;

    // Hands the current folders, mode flags and print settings to the old print module (starting it
    // when needed); its errors reach the caller.
    bool Init();
    // Tells the old print module that the program is done with it.
    void Done();
    // The old print module's result of the last job: one character a printed item (the sheets: 1 the
    // main sheet, n additional sheet n); empty when it gave none, or when the last job was not the
    // module's (its answer would be that of an earlier job).
    void GetPrintData(QByteArray& text);
    virtual void PrintSetup() {}

  protected:
    bool lastJobByModule_ = false;
};

class TPrnDllControl : public TDllControl {
    Q_OBJECT
  public:
    // The print library and the codes it prints are the main window's; without them (or with the
    // library not loaded) the library road is never taken.
    explicit TPrnDllControl(QObject* owner = nullptr, TPrintLibrary* library = nullptr,
                            const QStringList* libraryCodes = nullptr);
    ~TPrnDllControl() override;

    // Prints the records of the kind with the external code: subKind is the chosen document's FSLKT
    // (it matters for code 9 only), records the list of a -3 print, variant 0 the document's own form
    // or 99 the library's form "099". True when the job was handed over. Raises "Ошибка загрузки ДЛЛ
    // печати" for a library without its entry, "Ошибка внутренней адресации : IntIndex from ExtIndex"
    // for a code no archive slot carries on the old module's road, the old module's errors, and the print
    // program's refusal of the open document when the work folder is the archive folder.
    bool PrintDocument(int code, int recNo, int subKind, const TIntList* records, int variant);
    // The contracts register over a date range the user chooses (from 1 January of this year).
    bool PrintRegister();
    // The error list of an open table, under the condition.
    bool PrintErrors(TSouz& table, uint8_t errMode, int maxErrLevel, const QString& condition);
    // The old print module's print setup.
    void PrintSetup() override;

  private:
    bool printByLibrary(int code, int recNo, const TIntList* records, int variant);
    bool printByModule(int code, int recNo, const TIntList* records, int slot);

    TPrintLibrary* library_;
    const QStringList* libraryCodes_;
};
