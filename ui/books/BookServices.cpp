#include "ui/books/BookServices.h"

#include "core/base/CommonErrors.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "core/ui/frmErrorMessage.h"
#include "model/documents/ArcDocument.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/xbase/DeletedScope.h"
#include "ui/books/OrgBooks.h"
#include "ui/books/PersonCards.h"
#include "ui/books/Pickers.h"
#include "ui/dialogs/frmRaschet.h"
#include "ui/kit/GetForm.h"

#include <QAction>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

QWidget* ownerOf(QObject* sender) {
    for (QObject* o = sender; o; o = o->parent())
        if (auto* w = qobject_cast<QWidget*>(o))
            return w->window();
    return nullptr;
}

// A book opened from the main menu for maintenance: editing on, choosing off.
void maintainBook(TfrmSprav& book, const QString& caption, const QString& table, const QString& index) {
    book.SetEditAllowed(true);
    book.SetChoiceAllowed(false);
    QString result;
    book.Execute(QString(), caption, table, index, 0, result);
}

// A menu command whose book cannot open tells why instead of ending the program.
std::function<void(QObject*)> guarded(std::function<void(QObject*)> command) {
    return [command](QObject* sender) {
        try {
            command(sender);
        } catch (const std::exception& e) {
            MessageDlgText(u"Справочник"_s, QString::fromUtf8(e.what()), mtError, ButtonMask(bkOk));
        }
    };
}

// A book whose table will not open cannot be worked without: the error is shown and the main window
// is asked to close (with its own questions).
std::function<void(QObject*)> closingOnOpenError(std::function<void(QObject*)> command) {
    return [command](QObject* sender) {
        try {
            // Persons and warehouses are maintained with deleted records shown; the earlier setting
            // comes back however the book ends.
            const DeletedVisible shown;
            command(sender);
        } catch (const TEOpenTable& e) {
            MessageDlgText(u"Справочник"_s, QString::fromUtf8(e.what()), mtError, ButtonMask(bkOk));
            if (QWidget* main = ownerOf(sender))
                main->close();
        }
    };
}

QString captionOf(QObject* sender) {
    if (auto* item = qobject_cast<QAction*>(sender))
        return item->text().remove(u'&');
    return sender ? sender->property("text").toString().remove(u'&') : QString();
}

QString sharedTable(const QString& name) {
    return (SharedFolderPath.isEmpty() ? WorkDir : SharedFolderPath) + name;
}

}  // namespace

TSpravChoice RunSpravRequest(const TSpravRequest& request) {
    TSpravChoice choice;
    TfrmSprav book;
    book.KeyField = request.KeyField;
    book.NameField = request.ResultField.left(10);
    // Further columns come after the book's own code and name columns.
    if (!request.ExtraColumns.isEmpty()) {
        book.Columns = {request.KeyField + u"=Код"_s, request.ResultField.left(10) + u"=Наименование"_s};
        for (const TSpravColumn& c : request.ExtraColumns)
            book.Columns << c.Field + u'=' + c.Title;
    }
    if (!request.FilterCaption.trimmed().isEmpty())
        book.SetFilterCaption(request.FilterCaption);
    if (!request.ExtraFilter.trimmed().isEmpty())
        book.SetFilter(request.ExtraFilter);
    QString name, result;
    book.ExecuteEx(request.Caption, request.TablePath, request.Tag, {}, {}, {}, request.PositionKey, name, 0, result);
    if (book.result() != rtl::mrOk)
        return choice;
    choice.Key = result;
    choice.Result = name;
    TSouz& t = *book.szBase;
    for (int i = 0; i < t.fieldCount(); ++i)
        choice.Fields.insert(t.field(i)->fieldName().toUpper(), t.FieldAsTrimString(t.field(i)->fieldName()));
    return choice;
}

void InstallBookServices() {
    SetSpravBrowser(RunSpravRequest);
    SetSelectConstantHook([](QWidget* control) { return SelectConstant(control); });
    InstallBookCards();
    // The customs value split picks its delivery terms in the book.
    RaschetTermsChooser() = [](const QString& key, QString& code, QString& letters) {
        RUslPost terms;
        if (SelectDeliveryTerms(key, terms) != rtl::mrOk)
            return 0;
        code = terms.Code;
        letters = terms.Letters;
        return 1;
    };
}

void AddBookCommands(QHash<QString, std::function<void(QObject*)>>& commands, const TNsiBookResolver& nsiBook) {
    commands.insert(u"mnuConstsClick"_s, guarded([](QObject*) { SelectConstant(nullptr); }));
    commands.insert(u"mnuFillBanksClick"_s, guarded([](QObject* sender) {
        TfrmSprav book(ownerOf(sender));
        book.Columns = {u"NAME=Наименование банка или филиала"_s, u"ADDRESS=Адрес банка"_s, u"OKPO=КУБ банка"_s,
                        u"INN=ФКН банка"_s};
        book.RenewAllowed = false;
        maintainBook(book, u"Банковские реквизиты"_s, sharedTable(u"USERBANK"_s), u"NAME"_s);
    }));
    if (nsiBook)
        commands.insert(u"CommonNsiEdit"_s, guarded([nsiBook](QObject* sender) {
            QString table, keyField;
            if (!nsiBook(vcl::tag(sender), table, keyField))
                return;
            TfrmSprav book(ownerOf(sender));
            maintainBook(book, captionOf(sender), table, keyField);
        }));
    commands.insert(u"mnuFillSkladClick"_s,
                    guarded(closingOnOpenError([](QObject* sender) { TSkladForm book(ownerOf(sender)); })));
    commands.insert(u"mnuFillRegClick"_s, guarded([](QObject* sender) {
        TfrmSpravREG_TI book(ownerOf(sender));
        maintainBook(book, u"Отечественные организации"_s, sharedTable(u"REG_TI"_s), u"INN"_s);
    }));
    commands.insert(u"mnuFillCustomClick"_s, guarded([](QObject* sender) {
        TGr29Form picker(ownerOf(sender));
        maintainBook(*picker.Book(), picker.Caption, sharedTable(u"USERCUST"_s), u"CODE"_s);
    }));
    commands.insert(u"mnuRegDogClick"_s, guarded([](QObject* sender) {
        TfrmRegDog contracts(ownerOf(sender));
        maintainBook(*contracts.Book(), u"Договора брокера"_s, u"ARCH_DOG"_s, QString());
    }));
    commands.insert(u"mnuFillDeclClick"_s, guarded(closingOnOpenError([](QObject* sender) {
        TDCLEditForm picker(ownerOf(sender));
        picker.Book()->SetChoiceAllowed(false);
        int result = 0;
        TDeclarantPerson person;
        picker.Execute(result, 0, person);
    })));
}
