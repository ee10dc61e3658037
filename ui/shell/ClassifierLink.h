// The link to the outside commodity classifier "Номикон" (NOMIKON32.EXE): the document editors ask the
// main window for a commodity code (and a goods name) for a box; the main window starts or finds the
// classifier, sends it the request record and takes its answer, or uses the program's own search over
// the classifier names. The classifier listens as "TfrmMainNomikon32" and is started with
// "/TALVIR=<id>"; it answers to the receiver "TALVIR=<id>" with the same 776-byte record.
#pragma once

#include "core/text/ProcessRoutines.h"
#include "model/boxes/ClassifierAnswer.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TValue;

namespace win {
struct CopyDataBlock;
class CopyDataReceiver;
}  // namespace win

inline constexpr int kClassifierRecordSize = 776;
inline constexpr quint32 kClassifierRequestMark = 26214;
// Tags of the blocks.
inline constexpr quint32 ctCodeRequest = 1;
inline constexpr quint32 ctClosing = 3;
inline constexpr quint32 ctProbe = 4;

// The record of a request and of an answer: the requesting window, 26214 in a request, the goods name
// and the commodity code (each a length byte and up to 255 characters, Windows-1251), 256 reserved bytes.
struct TClassifierRecord {
    quint32 Window = 0;
    quint32 Mark = 0;
    QString Name;
    QString Code;
};

QByteArray EncodeClassifierRecord(const TClassifierRecord& record);
// None unless the block has exactly the record's size and both length bytes stay inside their fields.
std::optional<TClassifierRecord> DecodeClassifierRecord(const QByteArray& bytes);
// "Ошибка запуска ТН ВЭД (" + the code + its reason.
QString ClassifierStartErrorText(int code);

QString ClassifierWindowName();
QString ClassifierAnswerReceiverName(quint32 window);

// The built-in search over the classifier names ("Поиск"): the search text and whether it is the
// code-only form; true with the chosen code, its additional code and name on OK.
using TFastFindSearch =
    std::function<bool(const QString& text, bool codeOnly, QString& code, QString& addCode, QString& name)>;

class TClassifierLink : public QObject, public TClassifierAnswerSource {
  public:
    // window: the number the classifier is told and answers with.
    explicit TClassifierLink(quint32 window, QObject* parent = nullptr);
    ~TClassifierLink() override;

    // Listens for the classifier's answers; false when the receiver cannot be made.
    bool Listen();

    // The request: the target value gets the code; SelectCommodityCodeFor also names the value that
    // gets the code's additional code from the built-in search (every caller passes the goods item's
    // additional code there: the goods name in it would find no duty rate). The description of a blank
    // goods item gets the classifier's name. The callback runs after an answer was applied, also when
    // the code did not change.
    void SelectCommodityCode(TValue* target, std::function<void()> callback);
    void SelectCommodityCodeFor(TValue* target, std::function<void()> callback, TValue* addCodeValue);
    // Always the built-in search, in its code-only form.
    void SearchCodeInBookFor(TValue* target, TValue* addCodeValue, std::function<void()> callback);
    // Tells a known classifier that the program ends.
    void CloseClassifier();
    void ResetClassifierRequest();

    TClassifierAnswer LastClassifierAnswer() const override {
        return {LastClassifierCode, LastClassifierName};
    }
    QString LastClassifierCode;
    QString LastClassifierName;

    // Handles a block sent to the main window: 1, or 0 for an answer that was refused or failed.
    qint64 HandleBlock(const win::CopyDataBlock& block);

    // In place of the search window TfrmFastFind (tests); empty puts the window back.
    static void SetFastFind(TFastFindSearch search);

  private:
    void request();
    void runClassifier();
    void searchCodeInBook(bool codeOnly);
    bool applyAnswer(const TClassifierRecord& record);

    quint32 window_;
    std::unique_ptr<win::CopyDataReceiver> receiver_;
    TValue* target_ = nullptr;
    TValue* addCodeValue_ = nullptr;
    std::function<void()> callback_;
    // The classifier process answers are taken from, while a request waits for its answer.
    qint64 classifierPid_ = 0;
    bool known_ = false;
    bool pending_ = false;
    TProcessHandle process_;
};
