/*
 * Puts the archive browser form behind the shell's TArchiveBrowser interface and registers it,
 * with the menu command and the goods item loader, in the shell's hooks. A caller gets a browser
 * from MakeArchiveBrowser, fills and selects its sources, shows it, and then reads the chosen
 * record from the same object. The form's tables are not closed by the adapter when ShowModal
 * returns, so reading must come before CloseTables or the object's end. InstallArchiveBrowser has
 * to run before these hooks are used.
 */
#include "archive/ArchiveBrowser.h"

#include "archive/ArchView.h"
#include "archive/ArchiveChoice.h"
#include "archive/Brovw.h"
#include "platform/vcl/Component.h"
#include "platform/xbase/DeletedScope.h"
#include "ui/docwindow/DocGoodsItems.h"
#include "ui/shell/DocumentOpening.h"
#include "ui/shell/ShellHooks.h"

#include <QComboBox>
#include <QPushButton>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Owns the form and closes its tables on destruction, so CloseTables runs a second time if the
// caller has already called it.
class TArchViewBrowser : public TArchiveBrowser {
  public:
    TArchViewBrowser(QWidget* owner, int docType) : form_(std::make_unique<TfrmArchView>(owner)) {
        form_->FDocType = docType;
    }
    ~TArchViewBrowser() override { form_->CloseTables(); }

    void FillSourceTypes(bool allowLinked, bool allowFiles) override {
        form_->FillSourceTypes(allowLinked, allowFiles, false);
    }
    // The list keeps the combo box's order, so a position in it is the index SelectSource takes.
    QList<int> SourceObjects() const override {
        QList<int> objects;
        for (int i = 0; i < form_->cbSourceType->count(); ++i)
            objects << form_->cbSourceType->itemData(i).toInt();
        return objects;
    }
    int SelectedSource() const override { return form_->cbSourceType->currentIndex(); }
    void SelectSource(int index) override {
        // Choosing the current source again, or an index out of range, does nothing. Otherwise the
        // index is set first, because the change handler called after it works on the new choice.
        if (index == form_->cbSourceType->currentIndex() || index < 0 ||
            index >= form_->cbSourceType->count())
            return;
        form_->cbSourceType->setCurrentIndex(index);
        form_->cbSourceTypeChange();
    }
    bool TableOpen() const override { return form_->FTables[0]->active(); }
    int RecordCount(int upTo) const override {
        // A negative limit becomes 0 before the cast; -1 would otherwise turn into 4294967295 and
        // ask for a full count.
        return TableOpen() ? int(form_->FTables[0]->visibleCountUpTo(uint32_t(std::max(upTo, 0)))) : 0;
    }
    void SetNewEnabled(bool on) override { form_->btnNew->setEnabled(on); }
    void First() override {
        if (TableOpen())
            form_->FTables[0]->first();
    }
    int ShowModal() override {
        const int result = form_->ShowModal();
        // A result that is neither Accepted nor mrNewDocument, such as a closed window, counts as
        // a cancel.
        if (result == QDialog::Accepted)
            return abSelect;
        return result == TfrmArchView::mrNewDocument ? abNew : abCancel;
    }
    uint32_t RecNo() const override { return TableOpen() ? form_->FTables[0]->recNo() : 0; }
    std::optional<QString> FieldText(const QString& name) const override {
        // No value means a closed table or an unknown field; a field that exists but is blank
        // gives an empty string instead.
        vcl::Field* field = TableOpen() ? form_->FTables[0]->findField(name) : nullptr;
        if (!field)
            return std::nullopt;
        return field->asString();
    }
    QList<uint32_t> MarkedRecords() const override { return form_->FMarked; }
    QString StorageFolder() const override { return form_->OpenedFolder(); }
    void CloseTables() override { form_->CloseTables(); }

  private:
    std::unique_ptr<TfrmArchView> form_;
};

}  // namespace

std::unique_ptr<TArchiveBrowser> MakeArchiveBrowser(QWidget* owner, int docType) {
    return std::make_unique<TArchViewBrowser>(owner, docType);
}

void ItemArchiveClick(QObject* sender) {
    const bool book = sender && sender->objectName() == u"mnuBrokGtdArch"_s;
    QWidget* owner = nullptr;
    // The sender may be a menu action and not a widget, so its parents are climbed to the first
    // widget, whose window then owns the form.
    for (QObject* o = sender; o && !owner; o = o->parent())
        owner = qobject_cast<QWidget*>(o);
    if (owner)
        owner = owner->window();
    // Declared before the form, so it outlives it and stays in force until the form is destroyed.
    const DeletedVisible listed;
    TfrmArchView form(owner);
    form.SetMode(book ? 2 : 1);
    // The book's command shows kind 0 in mode 2; the other senders carry their kind in their tag
    // and use mode 1.
    form.FDocType = book ? 0 : vcl::tag(sender);
    form.ShowModal();
    form.CloseTables();
}

void InstallArchiveBrowser() {
    ShellHooks().MakeArchiveBrowser = MakeArchiveBrowser;
    InstallArchiveChoice();
    ShellHooks().Commands.insert(u"ItemArchiveClick"_s, ItemArchiveClick);
    // The declaration window's "Внести в книгу операций" enters its declaration in the book.
    BrokOpFormMaker() = [](QWidget*) { return std::unique_ptr<TBrokOpWindow>(GetBrokOpForm()); };
    // The hook passes the caller's kind first, the function takes the source kind first. Both are
    // int, so a mistaken order would still compile.
    ArchiveItemLoader() = [](QWidget* owner, int callerKind, int sourceKind, TArcAddition* item,
                             int fillMode) {
        return LoadGoodsItemFromArchive(owner, sourceKind, callerKind, item, fillMode);
    };
}
