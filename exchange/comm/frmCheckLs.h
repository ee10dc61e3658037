// The window " Проверка состояния лицевого счета": an organisation's customs account asked of the
// processing centre. The organisation's codes, the period and the kind of statement go into the request
// table USERDKPP.DBF of the work folder (supplied with the program, never made here), which is packed as
// DECL.ZIP in a new request folder under RECEIVE\QUEUE and sent through the communication manager as a
// request of kind 2. The answer (REZULT.TXT for the status panel, REZULT.ZIP holding OTVET.DBF) is shown
// in the same window; a later answer opens it from the request queue in answer mode. One window at a
// time; it frees itself when closed.
#pragma once

#include "exchange/comm/KeyedGetForm.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TApolloGrid;
class TRadioGroup;
class TRequest;
class TSouz;
class TStrHolder;
namespace vcl {
class DateEdit;
class MaskEdit;
}  // namespace vcl

class TfrmCheckLs : public TKeyedGetForm {
    Q_OBJECT
  public:
    explicit TfrmCheckLs(QWidget* parent = nullptr);
    ~TfrmCheckLs() override;

    // The queue's entry of the last sending; none before.
    TRequest* Request = nullptr;
    // The request's folder: the last sending's, or in answer mode the queued request's.
    QString RequestDir;
    bool AnswerMode = false;

    vcl::MaskEdit* edOkpo = nullptr;
    vcl::MaskEdit* edInn = nullptr;
    vcl::DateEdit* edBeginDate = nullptr;
    vcl::DateEdit* edEndDate = nullptr;
    TRadioGroup* grLS = nullptr;
    QCheckBox* cbRezervSumma = nullptr;
    QPushButton* btnFromBase = nullptr;
    QComboBox* cbFromDoc = nullptr;
    QPushButton* btnFromDoc = nullptr;
    QPushButton* bnSendRequest = nullptr;
    QPushButton* bnClose = nullptr;
    QLabel* Status = nullptr;
    TApolloGrid* grdMain = nullptr;
    QLabel* MyLabelRotate2 = nullptr;
    // The error texts 0 to 3; "|" stands for a line break.
    TStrHolder* ErrorTexts = nullptr;
    // OTVET.DBF of the answer folder while an answer is open.
    std::unique_ptr<TSouz> szAnswer;

    // The codes and the period as the centre takes them; false after saying what is wrong, the focus on it.
    bool ValidateInput();
    // "&Сделать запрос - F6": builds, packs and sends the request, then loads the answer when it came.
    void SendRequest();
    // The listed files of the scratch folder (USERDKPP.DBF as DK_PP.DBF) into DECL.ZIP of RequestDir; the
    // list file and the scratch folder go in every case.
    void PackRequest(const QString& scratchFolder, const QString& listFile);
    // REZULT.TXT into the status panel, REZULT.ZIP unpacked into the answer folder and its OTVET.DBF shown.
    bool LoadAnswer();
    // Shows OTVET.DBF of the folder when there is one.
    void OpenAnswer(const QString& folder);
    void CloseAnswer();
    // WORK under the request's folder in answer mode, else RECEIVE of the work folder.
    QString AnswerFolder() const;
    // The statements of the answer's current organisation.
    void ShowStatements();
    // "Загрузить из:" and "Базы организаций": the INN and OKPO of the chosen document's organisation, or
    // of the organisation chosen in the domestic organisations book.
    void LoadFromDocument();
    void LoadFromBase();
    // The main window's shown documents into "Загрузить из:".
    void RefillDocuments();
    // F6, F10 and Esc press their buttons.
    bool HandleKey(int key) override;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void setStatus(const QString& text);
    void showError(int number, QWidget* focus);
    void takeCodes(const QString& inn, const QString& okpo);
    // USERDKPP.DBF of the work folder emptied and given the request's one record; false when it did not
    // open.
    bool writeRequestTable(const QString& table);
    void kindChanged();

    int answerExtraHeight_ = 0;
};

// The open check window, or none.
TfrmCheckLs* FindCheckLsForm();
// "Запрос лицевого счета": the check window in its entry mode (an open one is brought forward).
void ShowCheckLs();
// The answer of a queued request in a new window in answer mode (an open one is closed first).
void ShowAccountAnswer(const QString& requestFolder);
// The menu command, the queue's answers of kind 2 and the main window's document list and close.
void InstallAccountCheck();
