// Saving the window's document: into the kind's archive tables after the save question (its buttons by
// the user's rights, the conditional number and the closing), under the document's number or a new one
// from the archive counter with box 7 composed anew, with the full-text index kept in step. The archive
// tables take all of the document or none of it: the write runs under the engine's journal, which a
// failure (or a crash) plays back, and the document takes back its number and values. And into the
// working tables of the work folder, which the autosave, the print and the copy commands rely on.
#include "ui/docwindow/DocShowForm.h"

#include "core/base/CommonRoutines.h"
#include "core/base/DocKinds.h"
#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "core/data/AdminModule.h"
#include "core/data/MyGlobalValues.h"
#include "core/settings/Settings.h"
#include "core/startup/ArchiveCounter.h"
#include "core/text/DocNumber.h"
#include "core/text/ResourceText.h"
#include "core/text/TextTokens.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/frmErrorMessage.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/ArchiveWrite.h"
#include "model/documents/DocumentState.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/dbf/Journal.h"
#include "ui/docwindow/DocSaveMerge.h"
#include "ui/shell/FtsRecords.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kNotWritten = -999;
constexpr int kCancelled = -1000;
// The start answer of a document whose conditional number is unchanged: no "for all" answer.
constexpr int kUnchangedConditional = 9;

bool hasRight(int right) {
    return dmAdmin().HasRight(right);
}

// The header value of a field of the document being stored; nullptr when it has none.
TValue* headerValue(TArcDocument* document, const QString& field) {
    return dynamic_cast<TValue*>(document->FindHeaderValue(field, 5));
}

// The office code box 7 begins with: three characters of the number mask from the rules of 23.06.2010
// on, eight before.
QString officeCode() {
    if (!Settings())
        return {};
    const QString mask = Settings()->SetConv->NDMask ? Settings()->SetConv->NDMask->Value : QString();
    const double rules = Settings()->SetGlobal->VerDizOv ? Settings()->SetGlobal->VerDizOv->GetAsFloat() : 0;
    return mask.left(rules >= rtl::encodeDate(2010, 6, 23) ? 3 : 8);
}

// The network write lock of the archive; false when the user gave up waiting.
struct TArchiveWriteLock {
    TMainFormTalvir* main = nullptr;
    bool taken = false;
    bool acquire() {
        if (!Settings() || !SettingOn(Settings()->SetGlobal->UseNetWork))
            return true;
        main = ProgramMainWindow();
        taken = !main || main->LockArchive();
        return taken;
    }
    ~TArchiveWriteLock() {
        if (taken && main)
            main->UnlockArchive();
    }
};

// The self-closing result message: closed by a timer of its own when one is given, so that a message
// already on screen keeps its own way of closing.
void showResultMessage(const QString& title, const QStringList& lines, uint32_t mask, int closeAfterMs) {
    auto* message = new TfrmErrorMessage;  // frees itself when closed
    message->Execute(title, mtInformation, lines, mask, 0, true);
    if (closeAfterMs <= 0)
        return;
    auto* timer = new QTimer(message);
    timer->setObjectName(u"CloseTimer"_s);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, message, &QWidget::close);
    timer->start(closeAfterMs);
}

// The full-text index takes the document's main record and its own goods, once every table is written.
void updateSearchIndex(TArcDocument& document, TArchivModule& module, uint32_t headerRecNo) {
    TLTable* main = module.Table(1);
    if (!main || !main->GetActive() || headerRecNo == 0)
        return;
    UpdateFtsRecord(headerRecNo, *main);
    TLTable* goods = module.Table(2);
    if (!DocKindHasGoods(document.Kind()) || !goods || !goods->GetActive())
        return;
    // The goods of this document alone: its number padded in code, never pasted into an expression.
    const QString key = ArchKey(document.KeyValue()->GetAsInteger());
    if (!goods->SetScope(key, key + u"999"_s))
        return;
    std::vector<uint32_t> recNos;
    for (goods->GoTop(); !goods->Eof(); goods->Skip())
        recNos.push_back(goods->RecNo());
    UpdateFtsRecords(*goods, recNos);
    goods->SetScope(QString(), QString());
}

// The tables of a module closed on every way out that did not close them (a write closes them as it
// ends, where an error of the last writes still counts); the error leaving is the one the user hears of.
struct TModuleCloser {
    TArchivModule* module;
    ~TModuleCloser() {
        try {
            if (module)
                module->CloseAll();
        } catch (...) {
        }
    }
};

// After a failed write: the archive files and the document as they were, the values shown again.
// False when a file could not be put back.
bool rollBack(TDocShowForm& form, TArchiveWrite& write, TDocumentState& before) {
    const bool restored = write.RollBack();
    for (TValue* value : before.Restore())
        form.RebindNode(value);
    return restored;
}

}  // namespace

TMainFormTalvir* ProgramMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<TMainFormTalvir*>(w))
            return main;
    return nullptr;
}

bool ProgramTerminating() {
    const TMainFormTalvir* main = ProgramMainWindow();
    return main && main->Closing;
}

bool TDocShowForm::HasUnchangedConditionalNumber() const {
    const TMainFormTalvir* main = ProgramMainWindow();
    if (!main || !main->ConditionalDeclarationOpen || FDocKind == 14)
        return false;
    const auto* box = findChild<TExtLabelVar*>(u"dbeFV7"_s);
    // The number as the declaration showed it, or as the last electronic copy stored it.
    return box && box->TextValue().contains(u"Усл"_s) && box->TextValue() == MyGlobal().DeclNumber;
}

int TDocShowForm::AskSaveQuestion(int number, bool closing, bool notLast, bool conditional) {
    uint32_t mask = ButtonMask(bkNo);
    const bool yes = number == 0 ? hasRight(arCreate) : hasRight(arReplace);
    const bool add = number != 0 && hasRight(arCreate);
    if (yes)
        mask |= ButtonMask(bkYes);
    if (add)
        mask |= ButtonMask(bkAdd);
    const bool canSave = (yes || add) && !conditional;
    if (closing && canSave)
        mask |= ButtonMask(bkCancel);
    else if (closing)
        mask = ButtonMask(bkClose) | ButtonMask(bkContinue);
    else if (!canSave)
        mask = ButtonMask(bkOk);
    QStringList lines;
    if (mask == ButtonMask(bkOk)) {
        lines << u"У Вас нет прав ни на корректировку документа, ни на создание нового"_s;
    } else {
        if (mask & ButtonMask(bkYes))
            lines << (number == 0 ? u"\"Да\" - сохранение документа в архиве с присвоением архивного номера"_s
                                  : u"\"Да\" - сохранение документа в архиве с текущим архивным номером"_s);
        if (mask & ButtonMask(bkNo))
            lines << u"\"Нет\" - отмена записи документа в архив"_s;
        if (mask & ButtonMask(bkAdd))
            lines << u"\"Добавить\" - добавление документа в архив с новым архивным номером"_s;
        if (mask & ButtonMask(bkCancel))
            lines << u"\"Отмена\" - отменяет закрытие документа"_s;
        if (mask & ButtonMask(bkClose))
            lines << u"\"Закрыть\" - прекратить работу с документом"_s;
        if (mask & ButtonMask(bkContinue))
            lines << u"\"Продолжить\" - продолжить работу с документом"_s;
    }
    if (notLast && canSave)
        mask |= ButtonMask(bkYesToAll) | ButtonMask(bkNoToAll);
    QString title;
    int kind;
    if (canSave) {
        title = u"Записать документ в архив?"_s;
        kind = mtConfirmation;
    } else if (closing) {
        title = u"Закрыть документ"_s;
        kind = mtConfirmation;
    } else {
        title = u"Сохранение документа невозможно"_s;
        kind = mtWarning;
    }
    return ShowMessageForm(title, kind, lines, mask);
}

TValue* DocumentNumberValue(TArcDocument* document) {
    const int kind = document->Kind();
    return headerValue(document, kind == 21 || kind == 28 ? u"FSREG_NOM"_s : u"FV7"_s);
}

int TDocShowForm::StoreDocument(TArcDocument* document, TArchivModule& module, int writeCode,
                                uint32_t* headerRecNo) {
    // Deleted records are reused by the model's write.
    const DeletedVisible deletedVisible;
    const int kind = document->Kind();
    TValue* numberValue = DocumentNumberValue(document);
    TValue* dateValue =
        headerValue(document, kind == 21 ? u"FS10BC"_s : kind == 28 ? u"FS10AA"_s : u"FV54A"_s);
    TValue* part1 = headerValue(document, u"FV7_1"_s);
    TValue* part2 = headerValue(document, u"FV7_2"_s);
    TValue* part3 = headerValue(document, u"FV7_3"_s);
    int number;
    if (writeCode == -1) {
        number = kind == 168 ? -2 : NextArchiveNumber(1);
        if (number == -1)
            throw rtl::Exception(QString());
    } else if (writeCode == 0) {
        number = document->KeyValue()->GetAsInteger();
    } else {
        return writeCode;
    }
    if (numberValue && dateValue) {
        const QString office = officeCode();
        const rtl::DateTime date = dateValue->GetAsDate();
        const QString dateText = date != 0 ? rtl::formatDateTime(u"dd.mm.yyyy"_s, date) : QString();
        const QString oldNumber = numberValue->GetText();
        const rtl::DateTime secondDate = kind == 14 ? DateFromDocNumber(oldNumber, 0) : date;
        const QString secondText = secondDate != 0 ? rtl::formatDateTime(u"dd.mm.yyyy"_s, secondDate) : QString();
        const QString sequence =
            ExtractDelimitedField(oldNumber, 3, u"/"_s).trimmed().left(6).rightJustified(6, u'0');
        if (!oldNumber.contains(u"Усл"_s)) {
            numberValue->SetText(FormatDocNumber(office, sequence, secondDate));
            dateValue->SetText(dateText);
            if (part1 && part2 && part3) {
                part1->SetText(office);
                part2->SetText(secondText);
                part3->SetText(sequence);
            }
        }
        RebindNode(numberValue);
    }
    const int recNo = document->SaveDocument(module.GetWorkAreas(), number);
    // The model asked the user, who gave the store up: nothing was written, and nothing went wrong.
    if (recNo == kCancelled)
        return kCancelled;
    if (recNo < 0)
        throw rtl::Exception(u"Документ не записан в архив"_s);
    if (headerRecNo)
        *headerRecNo = uint32_t(recNo);
    return document->KeyValue()->GetAsInteger();
}

int TDocShowForm::saveOneDocument(TArcDocument* document, bool ask, bool force, int& answer, bool notLast,
                                  bool& closing) {
    // The model compares itself with its archived copy through tables of its own: asked before this
    // save holds the archive tables exclusively. A copy it cannot compare (an archive table short of a
    // field it reads) counts as changed: the document is stamped with the time of the save, and the
    // question and the write go on, the write telling what is wrong with the tables.
    bool differs = true;
    try {
        differs = document->DiffersFromArchive();
    } catch (const std::exception&) {
    }
    TArchivModule module;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    module.SetExclusive(true);
    // A save writes every table of the kind: a missing one is told and cancels it, never skipped.
    module.WarnMissing = false;
    module.SetArchive(ArchiveFolderPath, document->Kind(), anArchive);
    // Only tables that did not open stop the save here (the user was told why); one without its order
    // fails the write that needs it, which is told as a failed save.
    if (!module.OpenAll())
        for (int t = 1; t <= 7; ++t)
            if (TLTable* table = module.Table(t); table && !table->GetActive())
                return kCancelled;
    TModuleCloser closeArchive{&module};
    const int number = document->KeyValue()->GetAsInteger();
    bool found = false;
    if (TLTable* main = module.Table(1); main && number > 0)
        found = main->Seek(ArchKey(number));
    int writeCode;
    const bool writtenHere = document->HeaderSaved() && number > 0;
    if (!closing && writtenHere && !force && ask) {
        answer = rtl::mrYes;
        writeCode = 0;
    } else {
        if (ask && answer != mrmYesToAll && answer != mrmNoToAll)
            answer = AskSaveQuestion(number, closing, notLast, HasUnchangedConditionalNumber());
        else if (!ask && answer < 0)
            answer = rtl::mrYes;
        switch (answer) {
            case rtl::mrYes:
            case mrmYesToAll:
                writeCode = number != 0 && found ? 0 : -1;
                break;
            case mrmAdd:
                writeCode = -1;
                break;
            case rtl::mrNo:
            case mrmClose:
            case mrmNoToAll:
                writeCode = kNotWritten;
                break;
            default:
                writeCode = kCancelled;
        }
        // A silent save writes only what the user may write: a new number with right 2, the current one
        // with right 3; a document this window wrote already keeps its way.
        if (!ask && !writtenHere && writeCode != kNotWritten && writeCode != kCancelled &&
            !hasRight(writeCode == -1 ? arCreate : arReplace))
            writeCode = kNotWritten;
        if (writeCode != kNotWritten && writeCode != kCancelled && !CanSaveToArchive(closing))
            writeCode = kCancelled;
    }
    if (writeCode == kNotWritten || writeCode == kCancelled)
        return writeCode;
    TArchiveWriteLock lock;
    if (!lock.acquire()) {
        rtl::ask(rtl::DlgKind::Information, QString(), u"Попробуйте сохранить документ в архиве позже!"_s, rtl::mbOK);
        return kCancelled;
    }
    LongProcess().Start(u"Подождите ..."_s, u"Документ записывается в архив ..."_s, 1);
    struct Finish {
        ~Finish() { LongProcess().Finish(); }
    } finish;
    // A save writes all of the document's tables or none: what it wrote before a failure goes back,
    // the archive number it took included.
    TArchiveWrite write;
    write.Add(module);
    TDocumentState before(*document);
    try {
        if (differs)
            document->SetModified(true);
        uint32_t headerRecNo = 0;
        const int written = StoreDocument(document, module, writeCode, &headerRecNo);
        if (written == kCancelled) {
            // The document is again what the user left, numbers and marks included.
            for (TValue* value : before.Restore())
                RebindNode(value);
            return kCancelled;
        }
        const int backNumber = writeCode == 0 ? number : written;
        if (TArchivModule* own = document->ArchivModule()) {
            // The back side comes from the working tables: without them the document is not whole.
            if (!own->OpenAll())
                throw rtl::Exception(u"Рабочие таблицы документа недоступны: оборот документа не записан"_s);
            // The working back rows take the archive number as they are merged: under the journal too.
            write.Add(*own);
            LongProcess().SetHint(u"Записывается оборот"_s);
            bool complete = true;
            if (DocKindHasBackSide(document->Kind()))
                complete = MergeBackSideRows(own->Table(3), module.Table(3), document->Kind(), backNumber,
                                             document->ItemCount());
            if (complete && DocKindHasLastTable(document->Kind()))
                complete = CopySeventhTableRows(own->Table(7), module.Table(7), document->Kind(), backNumber);
            if (!complete)
                throw rtl::Exception(u"Запись оборота документа занята другим пользователем"_s);
        }
        updateSearchIndex(*document, module, headerRecNo);
        write.Commit();
        return backNumber;
    } catch (const std::exception& e) {
        if (rollBack(*this, write, before))
            throw;
        // The tables could not all be put back: the user must hear which one is left half-written.
        const QString message = dynamic_cast<const rtl::Exception*>(&e)
                                    ? static_cast<const rtl::Exception&>(e).message()
                                    : QString::fromUtf8(e.what());
        throw rtl::Exception(message + u"\rНе восстановлен файл архива: "_s + write.Failure());
    } catch (...) {
        rollBack(*this, write, before);
        throw;
    }
}

int TDocShowForm::SaveDocuments(TArcDocSetOrOne* document, int mode, bool ask, bool force, bool& closing,
                                bool& pendingUpdate) {
    if (mode != 1 && mode != 6)
        return kNotWritten;
    int answer = HasUnchangedConditionalNumber() ? kUnchangedConditional : -1;
    if (answer == kUnchangedConditional && !ask)
        return kCancelled;
    int result = kNotWritten;
    bool writtenBefore = false;
    int rememberedNumber = 0;
    try {
        if (auto* set = dynamic_cast<TArcDocSet*>(document)) {
            QStringList summary;
            for (int i = 1; i <= set->DocumentCount(); ++i) {
                TArcDocument* doc = set->Document(i);
                const int before = doc->KeyValue()->GetAsInteger();
                const int one = saveOneDocument(doc, ask, force, answer, i < set->DocumentCount(), closing);
                // The result, not the answer, tells what was written.
                if (one == kCancelled) {
                    result = kCancelled;
                    break;
                }
                if (one > 0) {
                    result = one;
                    summary << rtl::format(ResourceText(one == before ? 10008 : 10009), {i, one});
                    doc->SetModified(false);
                }
                if (answer == rtl::mrCancel || answer == mrmNoToAll)
                    break;
            }
            if (ask) {
                if (summary.isEmpty())
                    summary << u"Документ(ы) не сохранялись"_s;
                showResultMessage(u"Сохранение документов:"_s, summary, ButtonMask(bkOk), 10000);
                vcl::processMessages();
                ask = false;
            }
        } else if (auto* doc = dynamic_cast<TArcDocument*>(document)) {
            writtenBefore = doc->HeaderSaved();
            rememberedNumber = doc->KeyValue()->GetAsInteger();
            result = saveOneDocument(doc, ask, force, answer, false, closing);
        }
    } catch (const std::exception& e) {
        if (!TellArchiveWriteFailed(e))
            result = kCancelled;
        vcl::processMessages();
        return result;
    }
    if (result > 0)
        pendingUpdate = false;
    if (result > 0 && ask && (!writtenBefore || result != rememberedNumber))
        showResultMessage(u"Документу присвоен № "_s + QString::number(result),
                          {ResourceText(10010), ResourceText(10011)}, ButtonMask(bkClose),
                          result == rememberedNumber ? 5000 : 0);
    vcl::processMessages();
    return result;
}

bool TDocShowForm::TellArchiveWriteFailed(const std::exception& e) {
    const QString message = dynamic_cast<const rtl::Exception*>(&e)
                                ? static_cast<const rtl::Exception&>(e).message()
                                : QString::fromUtf8(e.what());
    // The message tells that the document stays in the user files: make it so first.
    const bool kept = SaveToWorkTables();
    MessageDlgResArgs(nullptr, 10035, 10036, 10038, mtWarning, {message}, {bkClose}, 0, 0, {});
    return kept;
}

bool TDocShowForm::SaveToWorkTables() {
    // Another write of the program is under way (the autosave's timer can come round while an archive
    // save lets the window messages run): the working copy waits for the next time.
    if (xbase::Journal::active())
        return false;
    if (!CommitEditor(true))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FNavigating = true;
    TArcDocSetOrOne* document = document_;
    if (document)
        document->SetAutoSave(1);
    FBusy = true;
    const bool closeButton = FCloseButton && FCloseButton->isEnabled();
    const bool closeItem = FCloseMenuItem && FCloseMenuItem->isEnabled();
    if (FCloseButton)
        FCloseButton->setEnabled(false);
    if (FCloseMenuItem)
        FCloseMenuItem->setEnabled(false);
    ShowSavingStatus();
    struct Restore {
        TDocShowForm* form;
        TArcDocSetOrOne* document;
        bool button, item;
        ~Restore() {
            if (document)
                document->SetAutoSave(0);
            form->FBusy = false;
            if (form->FCloseButton)
                form->FCloseButton->setEnabled(button);
            if (form->FCloseMenuItem)
                form->FCloseMenuItem->setEnabled(item);
            form->ClearStatusText();
            form->FNavigating = false;
            QApplication::restoreOverrideCursor();
        }
    } restore{this, document, closeButton, closeItem};
    TArchivModule* module = DocArchivModule();
    if (!module)
        return false;
    module->SetExclusive(true);
    if (!module->OpenAll())
        return false;
    struct Close {
        TArchivModule* module;
        ~Close() { module->CloseAll(); }
    } close{module};
    // The working copy is replaced whole or not at all, and flushed once, at the end: a save that
    // fails, or a program that dies during it, leaves the copy before.
    TArchiveWrite write;
    write.Add(*module);
    for (int t : {1, 2})
        if (TLTable* table = module->Table(t); table && table->GetActive())
            table->Zap();
    if (auto* set = dynamic_cast<TArcDocSet*>(document)) {
        for (int i = 1; i <= set->DocumentCount(); ++i) {
            TArcDocument* doc = set->Document(i);
            const QString before = doc->KeyValue()->GetText();
            const int number = doc->KeyValue()->GetAsInteger();
            const bool ok = doc->SaveDocument(module->GetWorkAreas(), number != 0 ? number : i) >= 0;
            doc->KeyValue()->SetText(before);
            if (!ok)
                return false;
        }
    } else if (TArcDocument* doc = CurrentDocument();
               !doc || doc->SaveDocument(module->GetWorkAreas(), doc->KeyValue()->GetAsInteger()) < 0) {
        return false;
    }
    write.Commit();
    return true;
}
