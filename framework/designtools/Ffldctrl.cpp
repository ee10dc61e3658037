/*
 * Shows the fields of a page in a list and a combo box and turns clicks, menu entries and typing
 * into changes of that page. The form does not own the page or the selection: SetDoc and
 * SetSelection only store pointers, so Run must follow to fill the lists. Commands that alter the
 * page end in DocChange, which reloads the lists, drops names that are gone and fires OnChange,
 * then OnSelect; renaming takes its own shorter path. While code fills the lists, editHandler_ is
 * false, so that their signals are not taken for clicks.
 */
#include "framework/designtools/Ffldctrl.h"

#include "framework/designer/DesignerControls.h"
#include "framework/designtools/FldAccess.h"
#include "framework/document/handlers/Fchilib.h"
#include "framework/document/handlers/Uchilib.h"
#include "framework/document/handlers/Ufldlib.h"
#include "framework/fields/PictureSize.h"
#include "framework/fields/Ufldapi.h"
#include "framework/render/page/Uflddraw.h"
#include "framework/values/AnsiText.h"
#include "framework/values/CompareNames.h"
#include "framework/values/Fresour.h"
#include "framework/values/Uclp.h"
#include "framework/values/Uresour.h"

#include "platform/rtl/Questions.h"

#include <QBuffer>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtEndian>

#include <set>

using namespace qor;

namespace {

// A group is recorded on both sides: the master's memo Slaves lists the names of its members, and
// each member's string Master names the master. Code that changes one side has to change the
// other.
const QString kSlaves = QStringLiteral("Slaves");
const QString kMaster = QStringLiteral("Master");
const QString kFilter = QStringLiteral("Документы|*.ppd|Все файлы|*.*");

QToolButton* button(QWidget* owner, const char* name, const QString& text, QLayout* into) {
    auto* b = designer::Named(new QToolButton(owner), name);
    b->setText(text);
    into->addWidget(b);
    return b;
}

// A detached copy of the names, so that a loop over it stays valid while the selection itself is
// changed, as in CopyField.
QStringList names(const TSelection& selection) {
    QStringList out;
    for (int i = 0; i < selection.count(); ++i)
        out << selection.at(i);
    return out;
}

// The bytes are little-endian on any host, as readInt in ReadBlock expects: 3 is written as 03 00
// 00 00.
void writeInt(QByteArray& out, qint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// The field at the index under the new name, in the same place: the page renames only by a copy.
void renamePageEntry(TDoc& doc, int index, const QString& name) {
    // Each call moves the field one place towards the front. From 5 to 3 it runs for k = 5 and k =
    // 4, and the fields passed over slide back by one.
    const auto moveTo = [&doc](int from, int to) {
        for (int k = from; k > to; --k)
            doc.cmdHEDF(k, true);
    };
    // The copy is brought right behind the original before the original is deleted, so it falls
    // into the same index. With index 2 and the copy made at 5, the copy moves to 3, and deleting
    // 2 makes it 2 again.
    const auto copyAs = [&](const QString& as) {
        const int copy = doc.cmdHCDF(as, index);
        moveTo(copy, index + 1);
        doc.cmdHDDF(index);
    };
    // The same name in another case is still taken by the field itself.
    if (CompareNames(doc.cmdDFN(index), name))
        copyAs(cmdCloneFldName(doc, name + QStringLiteral("~"), u'~'));
    // The index is still right after the detour by the temporary name, because the first pass left
    // its copy in the original's place.
    copyAs(name);
}

// A new picture of the size with a frame drawn over it in the default pen and brush, as a BMP.
QByteArray framedBitmap(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // Qt draws a one-pixel outline one pixel wider and higher than the rectangle given, so size -
    // 1 puts the last edge on the last row and column: 0 to 99 for a size of 100.
    painter.drawRect(0, 0, size - 1, size - 1);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

}  // namespace

TFieldControlForm::TFieldControlForm(QWidget* Owner) : QWidget(Owner) {
    setObjectName(QStringLiteral("FieldControlForm"));
    setWindowTitle(QStringLiteral("Поля"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* header = new QHBoxLayout;
    btnDuplicate = button(this, "btnDuplicate", QStringLiteral("Дубль"), header);
    btnDelete = button(this, "btnDelete", QStringLiteral("Удалить"), header);
    btnModules = button(this, "btnModules", QStringLiteral("Модули"), header);
    btnModules->setCheckable(true);
    header->addStretch();
    layout->addLayout(header);

    Pages = designer::Named(new QTabWidget(this), "Pages");
    layout->addWidget(Pages);
    auto* fields = new QWidget(Pages);
    auto* fieldsLayout = new QVBoxLayout(fields);
    FldCombo = designer::Named(new QComboBox(fields), "FldCombo");
    NameEdit = designer::Named(new QLineEdit(fields), "NameEdit");
    FldList = designer::Named(new QListWidget(fields), "FldList");
    FldList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FldList->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* create = new QHBoxLayout;
    btnCaption = button(fields, "btnCaption", QStringLiteral("Строка"), create);
    btnText = button(fields, "btnText", QStringLiteral("Текст"), create);
    btnShape = button(fields, "btnShape", QStringLiteral("Фигура"), create);
    btnBitmap = button(fields, "btnBitmap", QStringLiteral("Картинка"), create);
    btnChild = button(fields, "btnChild", QStringLiteral("Объект"), create);
    auto* order = new QHBoxLayout;
    btnAddGroup = button(fields, "btnAddGroup", QStringLiteral("+"), order);
    btnSubGroup = button(fields, "btnSubGroup", QStringLiteral("-"), order);
    btnUnGroup = button(fields, "btnUnGroup", QStringLiteral("×"), order);
    btnUp = button(fields, "btnUp", QStringLiteral("↑"), order);
    btnDown = button(fields, "btnDown", QStringLiteral("↓"), order);
    fieldsLayout->addWidget(FldCombo);
    fieldsLayout->addWidget(NameEdit);
    fieldsLayout->addLayout(create);
    fieldsLayout->addLayout(order);
    fieldsLayout->addWidget(FldList);
    Pages->addTab(fields, QStringLiteral("Поля"));
    ModuleList = designer::Named(new QListWidget(Pages), "ModuleList");
    ModuleList->setViewMode(QListView::IconMode);
    Pages->addTab(ModuleList, QStringLiteral("Модули"));
    // With the tab bar hidden, btnModules is the switch between the two pages: pressed shows index
    // 1, released index 0.
    Pages->tabBar()->hide();
    // Both calls put the form in its state without libraries. They come this late because they
    // touch btnChild, btnModules, ModuleList and tab 1, which must exist by then.
    SetChildLibrary(nullptr);
    SetFldLibrary(nullptr);

    // Only the entries kept in members are enabled or disabled by GetMenu before the menu opens.
    // The others stay enabled and rely on the command to do nothing when there is no page or
    // selection.
    SelectionMenu = designer::Named(new QMenu(this), "SelectionMenu");
    miEdit = SelectionMenu->addAction(QStringLiteral("Редактировать"), this, [this] { Edit(); });
    SelectionMenu->addAction(QStringLiteral("Дубль"), this, [this] { CopyField(); });
    SelectionMenu->addSeparator();
    miCut = SelectionMenu->addAction(QStringLiteral("Вырезать"), this, [this] { Cut(); });
    miCopy = SelectionMenu->addAction(QStringLiteral("Копировать"), this, [this] { Copy(); });
    miPaste = SelectionMenu->addAction(QStringLiteral("Вставить"), this, [this] { Paste(); });
    miDelete = SelectionMenu->addAction(QStringLiteral("Удалить"), this, [this] { DeleteField(); });
    SelectionMenu->addSeparator();
    SelectionMenu->addAction(QStringLiteral("Выбрать все"), this, [this] { SelectAll(); });
    SelectionMenu->addSeparator();
    SelectionMenu->addAction(QStringLiteral("Копировать в файл ..."), this, [this] { CopyToFile(); });
    SelectionMenu->addAction(QStringLiteral("Вставить из файла ..."), this, [this] { PasteFromFile(); });

    FullMenu = designer::Named(new QMenu(this), "FullMenu");
    FullMenu->addAction(QStringLiteral("Строка"), this, [this] { CreateField(ftCaption); });
    FullMenu->addAction(QStringLiteral("Текст"), this, [this] { CreateField(ftText); });
    FullMenu->addAction(QStringLiteral("Фигура"), this, [this] { CreateField(ftShape); });
    FullMenu->addAction(QStringLiteral("Картинка"), this, [this] { CreateField(ftBitmap); });
    FullMenu->addMenu(QStringLiteral("Объект"))->addAction(QString());
    FullMenu->addSeparator();
    miFullPaste = FullMenu->addAction(QStringLiteral("Вставить"), this, [this] { Paste(); });
    FullMenu->addAction(QStringLiteral("Выбрать все"), this, [this] { SelectAll(); });
    FullMenu->addSeparator();
    FullMenu->addAction(QStringLiteral("Вставить из файла ..."), this, [this] { PasteFromFile(); });

    const auto bind = [this](QToolButton* b, std::function<void()> command) {
        connect(b, &QToolButton::clicked, this, std::move(command));
    };
    bind(btnCaption, [this] { CreateField(ftCaption); });
    bind(btnText, [this] { CreateField(ftText); });
    bind(btnShape, [this] { CreateField(ftShape); });
    bind(btnBitmap, [this] { CreateField(ftBitmap); });
    bind(btnChild, [this] { CreateField(ftChild); });
    bind(btnDuplicate, [this] { CopyField(); });
    bind(btnDelete, [this] { DeleteField(); });
    bind(btnAddGroup, [this] { AddGroupSelection(); });
    bind(btnSubGroup, [this] { SubGroupSelection(); });
    bind(btnUnGroup, [this] { UnGroupSelection(); });
    bind(btnUp, [this] { MoveUpFld(); });
    bind(btnDown, [this] { MoveDownFld(); });
    connect(btnModules, &QToolButton::toggled, this, [this](bool down) { Pages->setCurrentIndex(down ? 1 : 0); });
    // The signal also comes when code selects rows. Without the check, ValidateListsSelection
    // would set off listClicked halfway through its loop, and the selection would be rebuilt from
    // a half-updated list.
    connect(FldList, &QListWidget::itemSelectionChanged, this, [this] {
        if (editHandler_)
            listClicked();
    });
    connect(FldList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { GetMenu()->exec(FldList->mapToGlobal(at)); });
    // Qt emits activated only for a choice by the user, not for setCurrentIndex, so this handler
    // needs no check of editHandler_.
    connect(FldCombo, &QComboBox::activated, this, [this](int index) {
        if (selection_ && index >= 0)
            selectOnly({FldCombo->itemText(index)});
    });
    connect(NameEdit, &QLineEdit::textEdited, this, [this](const QString& text) { nameEdited(text); });
    connect(ModuleList, &QListWidget::itemClicked, this, [this] { CreateField(ftExternal); });
}

// The page, the selection and both libraries are held as plain pointers and are not deleted here;
// they must stay alive as long as the form may use them.
TFieldControlForm::~TFieldControlForm() = default;

// Null is a valid library: the module list is emptied and hidden, and the page and its button are
// disabled.
void TFieldControlForm::SetFldLibrary(TFldLibrary* Library) {
    fldLibrary_ = Library;
    ModuleList->clear();
    ModuleList->setVisible(Library != nullptr);
    Pages->setTabEnabled(1, Library != nullptr);
    btnModules->setEnabled(Library != nullptr);
    if (!Library)
        return;
    for (int i = 0; i < Library->Count(); ++i) {
        const TModule* module = Library->GetModules(i);
        // Each module gets a row, with a picture or without, so that the row number equals the
        // module's index; CreateField passes the current row on as that index.
        auto* item = new QListWidgetItem(module->Name, ModuleList);
        const QImage picture(designer::Resolved(GetResource(module->Resource)));
        if (!picture.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(picture)));
    }
}

void TFieldControlForm::SetChildLibrary(TChildLibrary* Library) {
    childLibrary_ = Library;
    btnChild->setEnabled(Library != nullptr);
}

// Rows and combo entries are added in page order, so their number is the field's index on the
// page; nameEdited relies on this. Without a page both stay empty.
void TFieldControlForm::loadNames() {
    const bool handler = std::exchange(editHandler_, false);
    FldList->clear();
    FldCombo->clear();
    if (doc_)
        for (int i = 0; i < doc_->cmdDFC(); ++i) {
            FldList->addItem(doc_->cmdDFN(i));
            FldCombo->addItem(doc_->cmdDFN(i));
        }
    // The former value is put back instead of true, so that a call made while the handler is
    // already off does not switch it on too early.
    editHandler_ = handler;
}

// For a new page or selection: the lists are reloaded and OnSelect is fired, but not OnChange,
// since the page itself has not been altered.
void TFieldControlForm::Run() {
    loadNames();
    ValidateSelection();
    ValidateListsSelection();
    NotifyClients();
}

// For a selection changed from outside: the controls follow it, but neither event is fired and the
// names are not reloaded.
void TFieldControlForm::Select() {
    ValidateSelection();
    ValidateListsSelection();
    SelectionForEdit();
}

// The selection and the lists are already in order when OnChange runs, so its handler can read
// them. OnSelect follows through NotifyClients.
void TFieldControlForm::DocChange() {
    loadNames();
    ValidateSelection();
    ValidateListsSelection();
    if (OnChange)
        OnChange(this);
    NotifyClients();
}

void TFieldControlForm::NotifyClients() {
    SelectionForEdit();
    if (OnSelect)
        OnSelect(this);
}

void TFieldControlForm::ValidateSelection() {
    if (!selection_)
        return;
    // Going backwards, a removal shifts only entries that have been checked already. Without a
    // page no name can be valid, and the selection ends up empty.
    for (int i = selection_->count() - 1; i >= 0; --i)
        if (!doc_ || doc_->cmdDFH(selection_->at(i)) < 0)
            selection_->removeAt(i);
}

void TFieldControlForm::ValidateListsSelection() {
    const bool handler = std::exchange(editHandler_, false);
    if (!hasSelection()) {
        FldCombo->setCurrentIndex(-1);
        // NoUpdate moves the current row without touching the selected rows; clearSelection on the
        // next line deals with those.
        FldList->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        FldList->clearSelection();
    } else {
        // The combo box has room for one name and shows the first of the selection, while the list
        // marks the row of each selected name.
        FldCombo->setCurrentIndex(FldCombo->findText(selection_->at(0)));
        for (int i = 0; i < FldList->count(); ++i) {
            QListWidgetItem* line = FldList->item(i);
            bool selected = false;
            for (int s = 0; s < selection_->count() && !selected; ++s)
                selected = CompareNames(selection_->at(s), line->text());
            if (line->isSelected() != selected)
                line->setSelected(selected);
        }
    }
    editHandler_ = handler;
}

void TFieldControlForm::setNameEdit(const QString& Text) {
    const QSignalBlocker off(NameEdit);
    NameEdit->setText(Text);
}

void TFieldControlForm::SelectionForEdit() {
    // The name box holds a name only when exactly one field is selected; for none or several it is
    // empty, and nameEdited refuses typing then.
    setNameEdit(selection_ && selection_->count() == 1 ? selection_->at(0) : QString());
}

void TFieldControlForm::listClicked() {
    if (!selection_)
        return;
    // The selection is rebuilt from top to bottom of the list, not in the order of clicking. The
    // topmost selected row therefore comes first, and AddGroupSelection makes that one the master.
    selection_->clear();
    for (int i = 0; i < FldList->count(); ++i)
        if (FldList->item(i)->isSelected())
            selection_->add(FldList->item(i)->text());
    ValidateListsSelection();
    NotifyClients();
}

// The caller must have checked that selection_ is set; here it is used without a test.
void TFieldControlForm::selectOnly(const QStringList& Names) {
    selection_->clear();
    for (const QString& name : Names)
        selection_->add(name);
    ValidateListsSelection();
    NotifyClients();
}

// Runs at each keystroke, so the field takes every acceptable name on the way. If "Sum" belongs to
// another field, typing "Sum2" leaves the old name in place at "Sum" and renames at "Sum2".
void TFieldControlForm::nameEdited(const QString& Text) {
    if (!doc_ || !selection_ || selection_->count() != 1) {
        setNameEdit(QString());
        return;
    }
    const QString old = selection_->at(0);
    const int index = doc_->cmdDFH(old);
    const int other = doc_->cmdDFH(Text);
    // A hit on the field itself is let through, since that is a mere change of case; a hit on
    // another field would give two fields one name.
    if (index < 0 || Text.isEmpty() || (other >= 0 && other != index))
        return;
    selection_->setString(0, Text);
    TDocFld* fld = doc_->GetDocFlds(index);
    // First the link from above: in the list of this field's master the old name is replaced,
    // otherwise the group would lose the member.
    if (TDocFld* master = doc_->GetDocFld(fld->GetString(kMaster, QString())))
        if (TVMemo* slaves = master->GetMemo(kSlaves, nullptr))
            for (int i = 0; i < slaves->count(); ++i)
                if (CompareNames(slaves->at(i), old))
                    slaves->setString(i, Text);
    // Then the links from below: the members of this field's own group are pointed to the new
    // name.
    if (const TVMemo* slaves = fld->GetMemo(kSlaves, nullptr))
        for (const QString& member : slaves->toStringList())
            if (TDocFld* slave = doc_->GetDocFld(member))
                slave->SetString(kMaster, Text);
    // This comes after the links, because the field is replaced by a copy and the original
    // deleted; fld must not be used from here on. The copy takes the updated properties with it.
    renamePageEntry(*doc_, index, Text);
    const bool handler = std::exchange(editHandler_, false);
    if (QListWidgetItem* line = FldList->item(index))
        line->setText(Text);
    // The two texts are changed in place instead of calling DocChange, which would rewrite the
    // name box through SelectionForEdit and move the cursor while the user is typing.
    FldCombo->setItemText(index, Text);
    editHandler_ = handler;
    // Without it the designer would not know the page is changed, and closing would lose the new name.
    if (OnChange)
        OnChange(this);
}

// The clipboard and the selection may have changed since the last time, so the state of the
// entries is worked out anew at each call.
QMenu* TFieldControlForm::GetMenu() {
    const bool clip = ClipboardFormat(CF_PPUDOC);
    miPaste->setEnabled(clip);
    for (QAction* item : {miCopy, miDelete, miCut, miEdit})
        item->setEnabled(hasSelection());
    return SelectionMenu;
}

QMenu* TFieldControlForm::GetFullMenu() {
    miFullPaste->setEnabled(ClipboardFormat(CF_PPUDOC));
    return FullMenu;
}

void TFieldControlForm::Edit() {
    if (hasSelection() && OnEditField)
        OnEditField(this, selection_->at(0));
}

void TFieldControlForm::Cut() {
    // Copying has to come first: after DeleteField the names are gone from both the page and the
    // selection.
    Copy();
    DeleteField();
}

// The block is a count, then for each field the length of its name, the name and the field's own
// stream. One field "Sum" begins 01 00 00 00, 03 00 00 00, 53 75 6D. The page and the selection
// must be set, which Copy checks beforehand.
QByteArray TFieldControlForm::SelectionBlock() const {
    QByteArray block;
    writeInt(block, selection_->count());
    for (int i = 0; i < selection_->count(); ++i) {
        const QByteArray name = toAnsi(selection_->at(i));
        // The length counts the bytes of the converted name, not the characters of the QString,
        // because ReadBlock takes exactly that many bytes.
        writeInt(block, qint32(name.size()));
        block.append(name);
        QBuffer field;
        field.open(QIODevice::WriteOnly);
        // For a name not on the page an empty field is written, so that the count at the head
        // still matches the entries.
        if (const TDocFld* fld = doc_->GetDocFld(selection_->at(i)))
            fld->SaveToStream(field);
        else
            TDocFld().SaveToStream(field);
        block.append(field.data());
    }
    return block;
}

bool TFieldControlForm::ReadBlock(const QByteArray& Block, TDoc& Into) {
    // A block any program may have put on the clipboard: each count and length is held to the bytes left.
    QBuffer in;
    in.setData(Block);
    in.open(QIODevice::ReadOnly);
    const auto readInt = [&in](qint32& value) {
        char bytes[4];
        if (in.read(bytes, 4) != 4)
            return false;
        value = qFromLittleEndian<qint32>(bytes);
        return true;
    };
    // Everything is read into this page first; Into is touched only after the last field has been
    // read without failure.
    TDoc scratch;
    qint32 count = 0;
    // Each entry needs at least the four bytes of its name length. With 8 bytes left after the
    // count, a count of 2 passes and 3 is refused.
    if (!readInt(count) || count < 0 || count > (in.size() - in.pos()) / 4)
        return false;
    try {
        for (qint32 i = 0; i < count; ++i) {
            qint32 length = 0;
            if (!readInt(length) || length < 0 || length > in.size() - in.pos())
                return false;
            const QString name = fromAnsi(in.read(length));
            // The field's stream carries no length of its own in the block, so the next entry is
            // read from wherever LoadFromStream stops.
            scratch.GetDocFlds(scratch.cmdHCDF(name, -1))->LoadFromStream(in);
        }
    } catch (const rtl::Exception&) {
        return false;
    }
    Into.CopyFromDoc(scratch);
    return true;
}

void TFieldControlForm::Copy() {
    if (!doc_ || !hasSelection())
        return;
    QBuffer block;
    block.setData(SelectionBlock());
    block.open(QIODevice::ReadOnly);
    StreamToClipboard(CF_PPUDOC, block);
}

// The names to select come from cmdAddDoc, not from Source. They are added to the selection, so
// callers clear it first to leave only the new fields selected.
void TFieldControlForm::pasteInto(const TDoc& Source) {
    rtl::StringList added;
    cmdAddDoc(Source, *doc_, &added);
    selection_->addStrings(added);
}

void TFieldControlForm::Paste() {
    if (!doc_ || !selection_)
        return;
    QBuffer block;
    block.open(QIODevice::ReadWrite);
    if (!ClipboardToStream(CF_PPUDOC, block))
        return;
    TDoc scratch;
    if (!ReadBlock(block.data(), scratch))
        return;
    // The old selection is given up only now, after the block has proved readable; the exits above
    // leave selection and page as they were.
    selection_->clear();
    pasteInto(scratch);
    DocChange();
}

void TFieldControlForm::CopyToFile(const QString& FileName) {
    if (!doc_ || !hasSelection())
        return;
    const QString file = FileName.isEmpty() ? designer::SaveFileName(this, kFilter, QStringLiteral("ppd")) : FileName;
    if (file.isEmpty())
        return;
    TDoc scratch;
    // The file receives a page made of just the selected fields, in the order of the selection.
    // Names that are not on the page are skipped, unlike in SelectionBlock.
    for (int i = 0; i < selection_->count(); ++i)
        if (const TDocFld* fld = doc_->GetDocFld(selection_->at(i)))
            scratch.GetDocFlds(scratch.cmdHCDF(selection_->at(i), -1))->CopyFromFld(*fld);
    scratch.cmdSave(file);
}

void TFieldControlForm::PasteFromFile(const QString& FileName) {
    if (!doc_ || !selection_)
        return;
    const QString file = FileName.isEmpty() ? designer::OpenFileName(this, kFilter) : FileName;
    if (file.isEmpty())
        return;
    TDoc scratch;
    scratch.cmdLoad(file);
    selection_->clear();
    pasteInto(scratch);
    // As a paste from the clipboard: the designer learns of the change, the lists show the new fields.
    DocChange();
}

void TFieldControlForm::DeleteField() {
    if (!doc_ || !hasSelection())
        return;
    for (const QString& name : names(*selection_))
        cmdDeleteFld(*doc_, name, true);
    // The deleted names are still in the selection at this point; ValidateSelection, called by
    // DocChange, takes them out.
    DocChange();
}

void TFieldControlForm::SelectAll() {
    if (!doc_ || !selection_)
        return;
    selection_->clear();
    for (int i = 0; i < doc_->cmdDFC(); ++i)
        selection_->add(doc_->cmdDFN(i));
    // The page is unchanged, so only the selection is announced; DocChange would report a change
    // through OnChange.
    ValidateListsSelection();
    NotifyClients();
}

void TFieldControlForm::CopyField() {
    if (!doc_ || !hasSelection())
        return;
    // The loop drops from the selection each field that is reached as a member of another. With G
    // holding A and B, and G, A and C selected, A is removed and only G and C are passed to
    // cmdCopyFld.
    QStringList work = names(*selection_);
    // A damaged document's group cycle must not feed the list for ever: each field is opened once.
    std::set<const TDocFld*> opened;
    while (!work.isEmpty()) {
        if (const TDocFld* fld = doc_->GetDocFld(work.first()); fld && opened.insert(fld).second)
            if (const TVMemo* slaves = fld->GetMemo(kSlaves, nullptr))
                for (const QString& member : slaves->toStringList()) {
                    // Members join the work list too, so that groups inside groups are followed
                    // down to their last level.
                    work << member;
                    for (int i = selection_->count() - 1; i >= 0; --i)
                        if (CompareNames(selection_->at(i), member))
                            selection_->removeAt(i);
                }
        work.removeFirst();
    }
    QStringList copies;
    for (const QString& name : names(*selection_)) {
        const QString copy = cmdCopyFld(*doc_, name, QString(), true);
        if (!copy.isEmpty())
            copies << copy;
    }
    // The copies replace the originals as the selection, so that the next command acts on the new
    // fields.
    selection_->clear();
    for (const QString& copy : copies)
        selection_->add(copy);
    DocChange();
}

void TFieldControlForm::CreateField(int Kind) {
    if (!doc_ || !selection_)
        return;
    // The new field goes to 0, 0 unless the OnNewFieldPosition handler sets other values.
    int left = 0, top = 0;
    if (OnNewFieldPosition)
        OnNewFieldPosition(this, left, top);
    const QString name = cmdCreateDefaultFld(QString(), Kind, left, top, ModuleList->currentRow());
    if (name.isEmpty())
        return;
    // When a single field is selected and it has a Slaves memo, the new field joins its group.
    // This must happen before the selection is cleared, as the master's name is taken from there.
    if (selection_->count() == 1)
        if (TDocFld* master = doc_->GetDocFld(selection_->at(0)))
            if (TVMemo* slaves = master->GetMemo(kSlaves, nullptr)) {
                bool listed = false;
                // The list is searched first, so that a name already in it is not entered twice.
                for (int i = 0; i < slaves->count(); ++i)
                    listed = listed || CompareNames(slaves->at(i), name);
                if (!listed)
                    slaves->add(name);
                doc_->GetDocFld(name)->CreateString(kMaster, selection_->at(0));
            }
    selection_->clear();
    selection_->add(name);
    DocChange();
}

// Creates the field on the page but leaves selection, lists and events to the caller; CreateField
// handles those. An empty Name is replaced by a generated one. Module matters only for ftExternal,
// Left and Top for the kinds other than ftChild.
QString TFieldControlForm::cmdCreateDefaultFld(const QString& Name, int Kind, int Left, int Top, int Module) {
    if (!doc_)
        return QString();
    QString name = Name.isEmpty() ? cmdGetNewFldName(*doc_, Kind) : Name;
    switch (Kind) {
    case ftCaption:
        return cmdCreateFldCaption(*doc_, name, Left, Top, 100, 16, name);
    case ftText: {
        TVMemo caption;
        caption.add(name);
        return cmdCreateFldText(*doc_, name, Left, Top, 200, 32, caption, 16);
    }
    case ftShape:
        return cmdCreateFldShape(*doc_, name, Left, Top, 100, 100, stLine);
    case ftBitmap:
        return createBitmap(name, Left, Top);
    case ftChild:
        return createChild(name);
    case ftExternal: {
        // Module is -1 when no row of the module list is current; then no field is made and the
        // empty name tells the caller so.
        if (Module < 0 || !fldLibrary_ || !fldLibrary_->GetModules(Module))
            return QString();
        TDocFld& fld = *doc_->GetDocFlds(doc_->cmdHCDF(name, -1));
        fld.CreateInteger(QStringLiteral("Enable"), 1);
        fld.CreateInteger(QStringLiteral("Type"), Kind);
        fld.CreateInteger(QStringLiteral("Left"), Left);
        fld.CreateInteger(QStringLiteral("Top"), Top);
        fld.CreateString(QStringLiteral("Module"), fldLibrary_->GetModules(Module)->Name);
        fld.CreateInteger(QStringLiteral("Width"), 200);
        fld.CreateInteger(QStringLiteral("Height"), 200);
        // The library sets up the field last, when type, position, module name and size are
        // already in it.
        fldLibrary_->InitFld(&fld);
        return name;
    }
    default:
        return QString();
    }
}

QString TFieldControlForm::createBitmap(const QString& Name, int Left, int Top) {
    const QString reference = AddResource(QStringLiteral("bmp;*.jpg;*.gif"), QStringLiteral("Картинка"));
    if (!reference.isEmpty() && QFileInfo(designer::Resolved(GetResource(reference))).isFile())
        return cmdCreateFldBitmap(*doc_, Name, Left, Top, 0, 0, reference, false);
    rtl::InputRequest request;
    request.title = QStringLiteral("Идентификатор ресурса");
    request.prompt = QStringLiteral("@-Путь :");
    request.value = reference;
    // Cancelling the question does not cancel the field: the reference from the first step is kept
    // as its path.
    const QString typed = rtl::questioner().input(request).value_or(reference);
    const QString name = cmdCreateFldBitmap(*doc_, Name, Left, Top, 100, 100, QString(), false);
    TDocFld& fld = *doc_->GetDocFld(name);
    fld.SetString(QStringLiteral("Bitmap"), typed);
    // Data must exist before GetFldPrp looks it up below, so it is created empty and then filled
    // with the picture's bytes.
    AppendProperty(&fld, QStringLiteral("Data"), typBinary, QString());
    QBuffer bytes;
    // The 100 pixels match the 100 by 100 given to cmdCreateFldBitmap above.
    bytes.setData(framedBitmap(100));
    bytes.open(QIODevice::ReadOnly);
    fld.GetFldPrp(QStringLiteral("Data"))->WAsBinary(bytes);
    return name;
}

// The field is a copy of the one chosen in the library window; nothing is added to the page when
// that window is cancelled.
QString TFieldControlForm::createChild(const QString& Name) {
    TChildLibraryForm librarian(this);
    librarian.SetFL(fldLibrary_);
    librarian.SetCL(childLibrary_);
    if (!librarian.Execute())
        return QString();
    // The position is asked for here, after the window has closed, because cmdCreateDefaultFld
    // hands over only the name.
    int left = 0, top = 0;
    if (OnNewFieldPosition)
        OnNewFieldPosition(this, left, top);
    TDocFld& fld = *doc_->GetDocFlds(doc_->cmdHCDF(Name, -1));
    // The copy comes first, and the state, type and position for this page are set on top of it.
    fld.CopyFromFld(librarian.ResultField());
    AppendIProperty(&fld, QStringLiteral("Enable"), 1);
    AppendIProperty(&fld, QStringLiteral("Type"), ftChild);
    AppendIProperty(&fld, QStringLiteral("Left"), left);
    AppendIProperty(&fld, QStringLiteral("Top"), top);
    return Name;
}

void TFieldControlForm::MoveUpFld() {
    if (!doc_ || !hasSelection())
        return;
    // A field at index 0 stays where it is. With A B C D and B, C selected in that order, B moves
    // first, giving B A C D, then C, giving B C A D.
    for (const QString& name : names(*selection_)) {
        const int k = doc_->cmdDFH(name);
        if (k > 0)
            doc_->cmdHEDF(k, true);
    }
    DocChange();
}

void TFieldControlForm::MoveDownFld() {
    if (!doc_ || !hasSelection())
        return;
    const QStringList selected = names(*selection_);
    // The order is reversed so that selected neighbours do not pass each other. With A B C D and
    // B, C selected, C goes first: A B D C, then A D B C. Starting with B would swap the two and
    // then swap them back.
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        const int k = doc_->cmdDFH(*it);
        if (k >= 0 && k < doc_->cmdDFC() - 1)
            doc_->cmdHEDF(k, false);
    }
    DocChange();
}

void TFieldControlForm::AddGroupSelection() {
    if (!doc_ || !selection_ || selection_->count() < 2)
        return;
    // The first selected field is the master and the rest join it one by one, which is why at
    // least two are needed.
    for (int i = 1; i < selection_->count(); ++i)
        cmdAddFldToGroup(*doc_, selection_->at(i), selection_->at(0));
    DocChange();
}

void TFieldControlForm::SubGroupSelection() {
    if (!doc_ || !hasSelection())
        return;
    for (const QString& name : names(*selection_))
        cmdSubFldFromGroup(*doc_, name);
    DocChange();
}

void TFieldControlForm::UnGroupSelection() {
    if (!doc_ || !hasSelection())
        return;
    // Only the first selected field is handed on, so one call deals with one group, whatever else
    // is selected.
    cmdUngroupFld(*doc_, selection_->at(0), true);
    DocChange();
}
