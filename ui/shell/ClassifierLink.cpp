/*
 * Fetches a commodity code for a document value, either from the outside classifier program
 * through copy-data blocks or from the built-in name search. The public request methods store the
 * target, the optional additional-code value and the callback; request() then picks the way by the
 * settings. runClassifier() finds or starts the classifier and sends it a fixed-size record. The
 * answer arrives through the receiver made in Listen() while that send is still running, so
 * Listen() has to come first. HandleBlock() checks where the block came from and applyAnswer()
 * writes it into the document. The stored pointers and callback outlive the request.
 */
#include "ui/shell/ClassifierLink.h"

#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/CopyData.h"
#include "platform/win/TextCodec.h"
#include "ui/tariff/FastFind.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QtEndian>

namespace {

// One length byte plus up to 255 bytes of text. Behind the two 4-byte numbers the name takes bytes
// 8 to 263 and the code bytes 264 to 519.
constexpr int kFieldSize = 256;
constexpr int kNameOffset = 8;
constexpr int kCodeOffset = 264;
// How long a freshly started classifier may take to open its window.
constexpr int kStartWaitMs = 20000;

// The program's own search window over the classifier names.
bool runFastFind(const QString& text, bool codeOnly, QString& code, QString& addCode, QString& name) {
    TfrmFastFind window;
    window.InitialText = text;
    if (codeOnly)
        window.SetCodeOnlyMode();
    if (window.chkCode)
        window.chkCode->setChecked(true);
    vcl::DialogRecord record;
    record.sort = QStringLiteral("TfrmFastFind");
    record.title = window.windowTitle();
    if (vcl::execDialog(window, record) != QDialog::Accepted)
        return false;
    // The results are copied out only after OK, so a cancel leaves the caller's strings as they
    // were.
    code = window.ChosenCode;
    addCode = window.ChosenAddCode;
    name = window.ChosenName;
    return true;
}

TFastFindSearch& fastFind() {
    // Made on first use with the real search window as its start value. Returning a reference lets
    // SetFastFind() replace the search for every link at once.
    static TFastFindSearch search = runFastFind;
    return search;
}

// Needs 256 bytes from offset on inside the array; the size is not checked here, so the caller has
// to allocate the whole record first.
void putShortString(QByteArray& bytes, int offset, const QString& text) {
    std::string encoded;
    try {
        encoded = win::fromQString(text, win::CodePage::Cp1251);
    } catch (...) {
        // Text that cannot be encoded is sent as an empty field instead of stopping the request.
        encoded.clear();
    }
    // The length has to fit into one byte: 300 encoded bytes are cut to 255, which also keeps a
    // long name from running into the code field behind it.
    if (encoded.size() > 255)
        encoded.resize(255);
    bytes[offset] = char(encoded.size());
    memcpy(bytes.data() + offset + 1, encoded.data(), encoded.size());
}

std::optional<QString> takeShortString(const QByteArray& bytes, int offset) {
    // Read as unsigned, because a plain char may be signed: the byte 0xC8 must give 200 and not
    // -56.
    const int length = quint8(bytes[offset]);
    if (length >= kFieldSize)
        return std::nullopt;
    return win::toQString(std::string_view(bytes.constData() + offset + 1, size_t(length)),
                          win::CodePage::Cp1251);
}

void classifierMessage(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QString(), text, rtl::mbOK);
}

}  // namespace

QByteArray EncodeClassifierRecord(const TClassifierRecord& record) {
    // Filled with zeros first, so that the bytes after the text and the reserved tail have a fixed
    // value.
    QByteArray bytes(kClassifierRecordSize, '\0');
    qToLittleEndian<quint32>(record.Window, bytes.data());
    qToLittleEndian<quint32>(record.Mark, bytes.data() + 4);
    putShortString(bytes, kNameOffset, record.Name);
    putShortString(bytes, kCodeOffset, record.Code);
    return bytes;
}

std::optional<TClassifierRecord> DecodeClassifierRecord(const QByteArray& bytes) {
    // The exact size is checked before anything is read, since the reads below use fixed offsets.
    if (bytes.size() != kClassifierRecordSize)
        return std::nullopt;
    TClassifierRecord record;
    record.Window = qFromLittleEndian<quint32>(bytes.constData());
    record.Mark = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const std::optional<QString> name = takeShortString(bytes, kNameOffset);
    const std::optional<QString> code = takeShortString(bytes, kCodeOffset);
    if (!name || !code)
        return std::nullopt;
    record.Name = *name;
    record.Code = *code;
    return record;
}

QString ClassifierStartErrorText(int code) {
    // The reason begins with the bracket that closes the number. Code 5 gives "(5) - нет доступа к
    // исполняемому файлу"; a code without a case, such as 7, ends at "(7)".
    QString reason = QStringLiteral(")");
    switch (code) {
        case 2:
        case 3:
            reason = QStringLiteral(") - исполняемый файл не найден");
            break;
        case 4:
            reason = QStringLiteral(") - слишком много открытых файлов");
            break;
        case 5:
            reason = QStringLiteral(") - нет доступа к исполняемому файлу");
            break;
        case 8:
        case 14:
            reason = QStringLiteral(") - недостаточно памяти для запуска программы");
            break;
        case 11:
            reason = QStringLiteral(") - исполняемый файл может быть разрушен");
            break;
        default:
            break;
    }
    return QStringLiteral("Ошибка запуска ТН ВЭД (") + QString::number(code) + reason;
}

QString ClassifierWindowName() {
    return QStringLiteral("TfrmMainNomikon32");
}

QString ClassifierAnswerReceiverName(quint32 window) {
    return QStringLiteral("TALVIR=") + QString::number(window);
}

void TClassifierLink::SetFastFind(TFastFindSearch search) {
    // The stored function is never left empty by this call: an empty argument brings back the real
    // search window.
    fastFind() = search ? std::move(search) : TFastFindSearch(runFastFind);
}

TClassifierLink::TClassifierLink(quint32 window, QObject* parent) : QObject(parent), window_(window) {}

TClassifierLink::~TClassifierLink() = default;

bool TClassifierLink::Listen() {
    // The callback holds a bare this. That works because the link owns the receiver, so the
    // receiver goes away together with the link.
    receiver_ = std::make_unique<win::CopyDataReceiver>(
        ClassifierAnswerReceiverName(window_),
        [this](const win::CopyDataBlock& b) { return HandleBlock(b); });
    return receiver_->listen();
}

void TClassifierLink::ResetClassifierRequest() {
    // A request leaves its pointers stored when it ends. Clearing them keeps a later answer or
    // search from writing to a value whose document has been closed.
    target_ = nullptr;
    addCodeValue_ = nullptr;
    callback_ = nullptr;
}

void TClassifierLink::SelectCommodityCode(TValue* target, std::function<void()> callback) {
    target_ = target;
    // Cleared so that the built-in search does not write an additional code into the value named
    // by an earlier request.
    addCodeValue_ = nullptr;
    callback_ = std::move(callback);
    request();
}

void TClassifierLink::SelectCommodityCodeFor(TValue* target, std::function<void()> callback,
                                             TValue* addCodeValue) {
    target_ = target;
    addCodeValue_ = addCodeValue;
    callback_ = std::move(callback);
    request();
}

void TClassifierLink::SearchCodeInBookFor(TValue* target, TValue* addCodeValue,
                                          std::function<void()> callback) {
    target_ = target;
    addCodeValue_ = addCodeValue;
    callback_ = std::move(callback);
    searchCodeInBook(true);
}

void TClassifierLink::request() {
    // The outside classifier is used only when the settings exist, report it as available and do
    // not restrict the search to the built-in one. In the other cases the built-in search opens in
    // its full form.
    TSetTNVED* tnved = Settings() ? Settings()->SetTNVED : nullptr;
    if (tnved && tnved->IsAvailable() && !tnved->TNVEDPrikOnly->Value)
        runClassifier();
    else
        searchCodeInBook(false);
}

void TClassifierLink::runClassifier() {
    TSetTNVED* tnved = Settings()->SetTNVED;
    // Stays -1 when nothing gets sent, which the end of the method reports as a connection error.
    qint64 result = -1;
    bool sent = false;
    qint64 listening = win::copyDataReceiverPid(ClassifierWindowName());
    if (listening == 0) {
        const QString folder = AddBackslash(tnved->TnVedDir->Value);
        const QString work = tnved->TNVEDUser->Value ? tnved->TNVEDUserDir->Value : tnved->TnVedDir->Value;
        // The number in the argument is the one ClassifierAnswerReceiverName() builds the receiver
        // name from, so the classifier knows where to send its answer.
        process_ = StartProgramHidden(folder + QStringLiteral("NOMIKON32.EXE"),
                                      {QStringLiteral("/TALVIR=") + QString::number(window_)}, work);
        if (!process_) {
            known_ = false;
            classifierMessage(ClassifierStartErrorText(LastStartError()));
        } else {
            // Until the classifier opens its window and answers the probe, or ends.
            QElapsedTimer clock;
            clock.start();
            // Ends after 20 seconds or when the started process ends. Events are processed on each
            // turn so that the program keeps repainting meanwhile.
            while (clock.elapsed() < kStartWaitMs && IsProcessRunning(process_)) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                listening = win::copyDataReceiverPid(ClassifierWindowName());
                if (listening != 0 &&
                    win::sendCopyData(ClassifierWindowName(), window_, ctProbe, {}, 5000) == ctProbe)
                    break;
                // A window that is there but did not answer the probe does not count yet. Without
                // this reset a timeout would leave a process number behind and pass for success.
                listening = 0;
                QThread::msleep(20);
            }
            // Only the process started here may answer.
            if (listening != 0 && listening != process_->pid())
                listening = 0;
            known_ = listening != 0;
        }
    } else {
        known_ = true;
    }
    if (known_ && target_) {
        classifierPid_ = listening;
        TClassifierRecord record;
        record.Window = window_;
        record.Mark = kClassifierRequestMark;
        // The present code goes along with the request, cut to what the record's field can hold.
        record.Code = target_->GetText().left(255);
        // Has to be set before the send, because HandleBlock() is called during it and refuses an
        // answer while this is false.
        pending_ = true;
        // The classifier answers while the request is being sent: the answer is handled meanwhile.
        result =
            win::sendCopyData(ClassifierWindowName(), window_, ctCodeRequest, EncodeClassifierRecord(record));
        pending_ = false;
        sent = true;
    }
    // A result of -1 means that the block did not get through; 0 and 2 mean that it was sent
    // without a usable reply. Other results pass silently, as the answer has been handled by then.
    if (!sent || result == -1)
        classifierMessage(QStringLiteral("Ошибка соединения с Номикон"));
    else if (result == 0 || result == 2)
        classifierMessage(QStringLiteral("Номикон не отвечает - попробуйте еще раз"));
}

qint64 TClassifierLink::HandleBlock(const win::CopyDataBlock& block) {
    // Blocks with other tags carry nothing for the link and are acknowledged without any action.
    if (block.tag != ctCodeRequest)
        return 1;
    // An answer counts only while a request waits for it, from the classifier it was sent to.
    if (!pending_ || block.peerPid == 0 || block.peerPid != classifierPid_)
        return 0;
    const std::optional<TClassifierRecord> record = DecodeClassifierRecord(block.data);
    if (!record)
        return 0;
    // An exception from the document's change handling or the callback becomes a refusal, so it
    // does not leave through the receiver that called this method.
    try {
        return applyAnswer(*record) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

bool TClassifierLink::applyAnswer(const TClassifierRecord& record) {
    // Kept even without a target, for readers of LastClassifierAnswer().
    LastClassifierCode = record.Code;
    LastClassifierName = record.Name;
    if (target_) {
        auto* document = dynamic_cast<TArcDocument*>(target_->GetDocument());
        QObject* form = document ? document->GetBoundForm() : nullptr;
        target_->SetText(record.Code);
        if (TArcAddition* item = document ? document->CurrentItem() : nullptr) {
            const QString field = GoodsDescFieldName(document->Kind());
            auto* description =
                field.isEmpty() ? nullptr : dynamic_cast<TMemValue*>(item->FindValue(field, 3));
            // Only a blank description takes the classifier's name; text the user has already
            // entered stays.
            if (description && description->IsBlank()) {
                description->SetText(record.Name);
                if (form)
                    description->BindControls(form);
            }
        }
        if (form) {
            if (auto* window = qobject_cast<QWidget*>(form)) {
                window->raise();
                window->activateWindow();
            }
            target_->BindControls(form);
        }
    }
    if (callback_)
        callback_();
    return true;
}

void TClassifierLink::searchCodeInBook(bool codeOnly) {
    if (!fastFind())
        return;
    const QString text = target_ ? target_->GetText().trimmed() : QString();
    QString code;
    QString addCode;
    QString name;
    // The target is tested again after the search, since a request may be reset while its modal
    // window is open. A cancel ends here too, so the callback does not run.
    if (!fastFind()(text, codeOnly, code, addCode, name) || !target_)
        return;
    // A row without an additional code leaves the one the goods item has.
    TValue* addValue = addCode.trimmed().isEmpty() ? nullptr : addCodeValue_;
    // The additional code goes in first, so that the code's change handling sees the pair.
    if (target_->GetText() != code) {
        if (addValue)
            addValue->SetTextQuietly(addCode);
        target_->SetText(code);
    }
    // Reached with a difference mainly when the code stayed the same and only the additional code
    // changed. The additional code is then the one set with change handling, so one of the two
    // writes still triggers it.
    if (addValue && addValue->GetText() != addCode) {
        target_->SetTextQuietly(code);
        addValue->SetText(addCode);
    }
    auto* document = dynamic_cast<TArcDocument*>(target_->GetDocument());
    if (QObject* form = document ? document->GetBoundForm() : nullptr)
        target_->BindControls(form);
    if (callback_)
        callback_();
}

void TClassifierLink::CloseClassifier() {
    // Nothing is sent unless a classifier was found or started by this link.
    if (known_)
        win::sendCopyData(ClassifierWindowName(), window_, ctClosing, {}, 2000);
}
