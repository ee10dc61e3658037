/*
 * Holds a bank account with its holder's marks and customs office, and can put it into a shared
 * accounts book. Saving the box first tries a silent store when the settings allow it, then saves
 * the box's own fields. The store opens the book, narrows it to the holder, seeks the account, and
 * appends or edits one record; a guard object closes the book on whichever path the store ends.
 */
#include "model/boxes/Schet.h"

#include "core/data/CommonTables.h"
#include "core/data/NsiTables.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "core/settings/Settings.h"
#include "core/text/TextEdit.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The book lies beside the user table of customs offices.
constexpr int nsiUserCustoms = 19;
constexpr int kAccountWidth = 53;
constexpr int kInnWidth = 12;

bool saveInDict() {
    // Without settings the default, on, holds.
    const TSettings* settings = Settings();
    return !settings || settings->SetGlobal->SaveInDict->Value;
}

// Leaves the book closed however a store ends: an unfinished record is dropped, not written.
class BookCloser {
  public:
    explicit BookCloser(TSouz& table) : table_(table) {}
    ~BookCloser() {
        try {
            // A record still in edit or insert state here was not posted, because an early return
            // or an exception came first.
            if (table_.state() == vcl::DatasetState::Edit || table_.state() == vcl::DatasetState::Insert)
                table_.cancel();
            table_.close();
        } catch (...) {
            // Closing must not hide the error that brought us here.
        }
    }
    BookCloser(const BookCloser&) = delete;
    BookCloser& operator=(const BookCloser&) = delete;

  private:
    TSouz& table_;
};

}  // namespace

TSchet::TSchet(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TRefBox(name, parent) {
    // The field names do not follow the order of creation: the account comes from [2], the bank
    // from [0], the office code from [3].
    schet_ = addValue(u"Schet"_s, fieldNames.value(2));
    inn_ = addValue(u"INN"_s, QString());
    okpob_ = addValue(u"OKPOB"_s, fieldNames.value(4));
    bank_ = addValue(u"Bank"_s, fieldNames.value(0));
    adrB_ = addValue(u"AdrB"_s, fieldNames.value(1));
    prizr_ = addValue(u"Prizr"_s, QString());
    custom_ = new TCustom(u"Custom"_s, this, {QString(), fieldNames.value(3), QString()});
    addMember(custom_);
}

void TSchet::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TSchet*>(source);
    if (!other || other == this)
        return;
    inn_->Assign(other->inn_);
    // Members are paired by position, which holds because both boxes were built by the same
    // constructor; the holder's number was copied before the loop and is skipped here.
    for (int i = 0; i < MemberCount(); ++i)
        if (Member(i) != inn_)
            Member(i)->Assign(other->Member(i));
}

void TSchet::SaveValues(int16_t workArea) {
    // The result is not looked at: a blank account, a book that will not open or a record already
    // there does not stop the box from being saved.
    if (saveInDict())
        StoreInReference(1);
    TRefBox::SaveValues(workArea);
}

void TSchet::ClearValues() {
    for (TSpravPart* value : {schet_, okpob_, bank_, adrB_, prizr_})
        value->Clear();
    custom_->ClearValues();
}

bool TSchet::IsEmpty() const {
    QString own;
    for (const TSpravPart* value : {schet_, inn_, okpob_, bank_, adrB_, prizr_})
        own += value->GetText();
    const QString office =
        custom_->NameValue()->GetText() + custom_->Code()->GetText() + custom_->Adress()->GetText();
    return IsBlank(own) && IsBlank(office);
}

bool TSchet::StoreInReference(int mode) {
    if (mode == 0 && rtl::ask(rtl::DlgKind::Confirmation, QString(), u"Добавить информацию в справочник?"_s,
                              rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return false;
    // The account number is the key of the record, so a blank one is refused, without a message in
    // silent mode.
    if (IsBlank(schet_->GetText())) {
        if (mode != 1)
            rtl::ask(rtl::DlgKind::Error, QString(),
                     u"Не указан номер счета организации.\nЗапись в классификатор невозможна."_s, rtl::mbOK);
        return false;
    }

    TSouz table;
    table.setExclusive(false);
    table.setTableType(vcl::TableType::Cdx);
    table.SetNormalName(NsiFolder(nsiUserCustoms) + ShetOrgFileName);
    if (table.OpenWithRetry() != orDone)
        return false;
    // Created once the book is open and declared after the table, so it runs before the table is
    // destroyed.
    BookCloser closer(table);
    table.setIndexName(u"SCHET"_s);
    // The holder's mark and number are data: written as literals, they cannot change the filter.
    table.setFilter(u"PRIZR="_s + XbaseLiteralText(prizr_->GetText()) + u".AND.INN="_s +
                    XbaseLiteralText(PadRight(inn_->GetText(), kInnWidth, u' ')));
    // The seek would also accept a longer key that begins with the text, so the number is padded
    // to the full 53 characters and a short account does not match a longer one.
    const QString account = PadRight(schet_->GetText(), kAccountWidth, u' ');
    if (!table.seek(account)) {
        table.append();
    } else {
        // An account already in the book ends a silent store here; in the other modes the user
        // decides whether it is overwritten.
        if (mode == 1 || !AskOverwriteReference())
            return false;
        if (table.EditWithRetry() != orDone)
            return false;
    }

    vcl::BusyCursor busy;
    FillFieldIfEmpty(table, u"SHET"_s, account, true);
    FillFieldIfEmpty(table, u"INN"_s, PadRight(inn_->GetText(), kInnWidth, u' '), true);
    FillFieldIfEmpty(table, u"OKPOB"_s, okpob_->GetText(), true);
    FillFieldIfEmpty(table, u"AdrB"_s, adrB_->GetText(), true);
    FillFieldIfEmpty(table, u"Bank"_s, bank_->GetText(), true);
    FillFieldIfEmpty(table, u"Prizr"_s, prizr_->GetText(), true);
    // Until this call the record is unfinished, and an exception in the lines above makes the
    // closer drop it.
    table.post();
    return true;
}
