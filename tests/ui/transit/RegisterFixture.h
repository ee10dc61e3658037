// The register windows of the tests: a new register of a direction in its window, its goods items, and
// the party books answering as the user of the book would.
#pragma once

#include "TransitWindowFixture.h"
#include "model/boxes/Country.h"
#include "model/declaration/FirmLabel.h"
#include "model/transit/DocBook.h"
#include "model/transit/Pril6Internal.h"
#include "model/transit/Pril8Internal.h"
#include "model/transit/TirInternal.h"
#include "ui/books/Pickers.h"
#include "ui/books/Sprav.h"
#include "ui/transit/RegisterView.h"

#include <QCheckBox>

namespace transittest {

template <class Window, class Doc>
class RegisterFixture : public WindowFixture<Window, Doc> {
  protected:
    // The direction "ИМ", "ЭК", "ТР" or "ПР" (none: left empty), its sheet set by the model; more sets
    // what else the register holds.
    void openAs(int kind, const QString& direction, const std::function<void(Doc&)>& more = {}) {
        this->open(kind, [&](Doc& d) {
            d.GetDocBook()->DocType->SetText(direction);
            d.TypeValue()->SetText(QString::number(d.TypeCodeOf(0)));
            if (more)
                more(d);
        });
    }
    // n goods items, item 1 current.
    static void addGoods(Doc& d, int n) {
        while (d.ItemCount() < n)
            d.SetCurrentItem(d.ItemCount() + 1);
        d.SetCurrentItem(1);
    }
    // The books of whole blocks answer "domestic BLOCK" or "foreign BLOCK INN" and choose nothing.
    void recordBooks() {
        QStringList* log = &books;
        DclPartyBooks().DomesticFirm = [log](TDocShowForm&, TFirmLabel* block) {
            log->append(u"domestic "_s + static_cast<TGraphParent*>(block)->Name());
            return false;
        };
        DclPartyBooks().ForeignFirm = [log](TDocShowForm&, TFirmLabel* block, const QString& inn) {
            log->append(u"foreign "_s + static_cast<TGraphParent*>(block)->Name() + u' ' + inn.trimmed());
            return false;
        };
    }
    // The direction button pressed ("" cancels) after the box 1 button.
    void chooseDirection(const QString& button) {
        if (button.isEmpty())
            this->script.act([](QDialog& d) { d.reject(); });
        else
            this->script.press(button);
        this->press(u"abtnType"_s);
    }
    // The party button pressed in a register of the direction whose sender and receiver have INNs; the
    // book it opened ("domestic BLOCK" or "foreign BLOCK PARTNER-INN"); answer goes to a firm question.
    QStringList partyBook(int kind, const QString& direction, const QString& button,
                          const QString& answer = {}) {
        openAs(kind, direction, [](Doc& d) {
            d.GetSender()->Inn->SetText(u"7701000001"_s);
            d.Receiver->Inn->SetText(u"7702000002"_s);
        });
        recordBooks();
        books.clear();
        if (!answer.isEmpty())
            this->script.press(answer);
        this->press(button);
        return books;
    }
    // The delivery record's and the case fields' states at three versions of the delivery-control program.
    void expectVersionStates(int kind) {
        const struct {
            const char16_t* version;
            uint8_t delivery, lnp, itemLnp, cases;
        } cases[] = {{u"3.80 от 01.01.2009", fsReadOnly, fsEditable, fsNotApplicable, fsEditable},
                     {u"3.82 от 01.01.2010", fsEditable, fsReadOnly, fsEditable, fsReadOnly},
                     {u"abc", fsEditable, fsReadOnly, fsEditable, fsEditable}};
        for (const auto& c : cases) {
            Settings()->SetGlobal->VerDostT->Value = QString::fromUtf16(c.version);
            openAs(kind, u"ИМ"_s, [](Doc& d) { addGoods(d, 2); });
            const std::string at = std::to_string(kind) + " " + QString::fromUtf16(c.version).toStdString();
            const auto state = [this](const char16_t* name) {
                return dynamic_cast<TValue*>(this->doc->FindHeaderValue(QString::fromUtf16(name), 5))
                    ->GetState();
            };
            EXPECT_EQ(state(u"DCDELIVERY"), c.delivery) << at;
            EXPECT_EQ(state(u"NUM_LNP_P"), c.lnp) << at;
            for (const char16_t* name : {u"CASENUMBER", u"CASEDATE", u"FINED", u"PAY_DATE"})
                EXPECT_EQ(state(name), c.cases) << at << " " << QString::fromUtf16(name).toStdString();
            for (int n = 1; n <= 2; ++n) {
                auto* lnp = dynamic_cast<TValue*>(this->doc->Item(n)->FindValue(u"1NUM_LNP_P"_s, 5));
                ASSERT_NE(lnp, nullptr);
                EXPECT_EQ(lnp->GetState(), c.itemLnp) << at << " item " << n;
            }
        }
    }
    // The carrier button of a register whose carrier has the country; the books answer with a carrier,
    // telling the foreign book's filter and caption; answer goes to the source question when not empty.
    void chooseCarrier(int kind, const QString& code, const QString& name, const QString& answer,
                       QString& filter, QString& caption) {
        openAs(kind, u"ИМ"_s, [&](Doc& d) {
            d.Transfer->Country->Code()->SetTextDirect(code);
            d.Transfer->Country->NameValue()->SetTextDirect(name);
            d.Transfer->Okpo->SetText(u"99999999"_s);
        });
        DclPartyBooks().DomesticFirms = [](TGr14Form& book, const QString&) {
            book.Result.Zayv = u"ПЕРЕВОЗЧИК РФ"_s;
            book.Result.FullAdr = u"МОСКВА"_s;
            book.Result.Inn = u"7701000001"_s;
            book.Result.Nomr3 = u"12345678"_s;
            book.Result.Kpp = u"770101001"_s;
            book.Result.Through = u"ЧЕРЕЗ ЭКСПЕДИТОРА"_s;
            return int(rtl::mrOk);
        };
        DclPartyBooks().ForeignFirms = [&filter, &caption](TGr08Form& book) {
            QStringList active;
            for (const auto& slot : book.Book()->Filters)
                if (slot.Active)
                    active << slot.Condition;
            filter = book.Book()->cbFilter->isChecked() ? active.join(u" | "_s) : QString();
            caption = book.Book()->FilterCaption();
            book.Zayv = u"CARRIER GMBH"_s;
            book.Country = u"ГЕРМАНИЯ"_s;
            book.Nomr3 = u"DE123"_s;
            return int(rtl::mrOk);
        };
        if (!answer.isEmpty())
            this->script.press(answer);
        this->press(u"abtnMover"_s);
    }
    QStringList books;
};

}  // namespace transittest
