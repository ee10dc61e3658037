/*
 * Edits a target table's caption and file name and offers commands that load its fields or
 * captions from a file. The two text boxes are written to the table in accept, while the load
 * commands work on the table directly and then report through changed_. Files are picked with
 * ChooseFileToOpen, which translates the pipe-separated filter text into Qt's form, and an empty
 * result makes the calling command stop without a change.
 */
#include "importscheme/ui/FrmEditDataSetArea.h"

#include "importscheme/DbUtils.h"
#include "importscheme/ImportSchema.h"
#include "importscheme/ui/DialogsEx.h"
#include "importscheme/ui/FormButtons.h"
#include "platform/vcl/ModalDialog.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

QString ChooseFileToOpen(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                         const QString& preset) {
    QFileDialog dialog(parent);
    // Qt's own widget dialog is used in place of the platform's, and it is run through
    // vcl::execDialog like the other forms.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // the class library's filter text: caption|patterns|caption|patterns
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    // Takes the parts in pairs and rebuilds each as "caption (patterns)". "Все файлы (*.*)|*.*"
    // becomes "Все файлы (*)": the caption is cut at its first bracket and *.* is turned into *,
    // because Qt would match *.* only against names with a dot. Semicolons between patterns become
    // spaces. An empty filter splits into one empty part, which makes no pair, so no filters are
    // set.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i].section(u'(', 0, 0).trimmed() + u" ("_s +
                       QString(parts[i + 1]).replace(u';', u' ').replace(u"*.*"_s, u"*"_s) + u")"_s;
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultSuffix);
    if (!preset.isEmpty())
        dialog.selectFile(preset);
    // The record carries the preset and the translated filters alongside the dialog itself.
    const vcl::DialogRecord record{u"file"_s, QString(), preset, {}, QString(), filters};
    if (vcl::execDialog(dialog, record) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// The text boxes start from the table's current values. The table is not owned and must outlive
// the dialog.
TfrmEditDataSetArea::TfrmEditDataSetArea(TDataSetArea* table, TSchemeChanged changed, QWidget* parent)
    : QDialog(parent), table_(table), changed_(std::move(changed)) {
    setObjectName(u"frmEditDataSetArea"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    updateCaption();

    auto* form = new QFormLayout;
    edtCaption = new QLineEdit(table->Caption(), this);
    edtCaption->setObjectName(u"edtCaption"_s);
    form->addRow(u"Заголовок"_s, edtCaption);
    edtName = new QLineEdit(table->DataSetName(), this);
    edtName->setObjectName(u"edtName"_s);
    btnBrowse = new QPushButton(u"..."_s, this);
    btnBrowse->setObjectName(u"btnBrowse"_s);
    btnBrowse->setAutoDefault(false);
    auto* file = new QHBoxLayout;
    file->addWidget(edtName, 1);
    file->addWidget(btnBrowse);
    form->addRow(u"Таблица"_s, file);

    // Auto-default is turned off for the command buttons, so that Enter presses OK and does not
    // start a load.
    auto button = [this](const QString& caption, const QString& name, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    btnLoadStruct = button(u"Загрузить структуру"_s, u"btnLoadStruct"_s, u"Загрузить структуру из таблицы"_s);
    btnLoadCaptions = button(u"Загрузить заголовки"_s, u"btnLoadCaptions"_s,
                             u"Загрузить заголовки из текстового файла формата ПОЛЕ=ЗАГОЛОВОК"_s);
    btnExProps = button(u"Дополнительно"_s, u"btnExProps"_s, u"Дополнительные свойства"_s);
    auto* commands = new QHBoxLayout;
    commands->addWidget(btnLoadStruct);
    commands->addWidget(btnLoadCaptions);
    commands->addWidget(btnExProps);

    QHBoxLayout* buttons = OkCancelRow(this, btnOK, btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(commands);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnBrowse, &QPushButton::clicked, this, &TfrmEditDataSetArea::browse);
    connect(btnLoadStruct, &QPushButton::clicked, this, &TfrmEditDataSetArea::loadStructure);
    connect(btnLoadCaptions, &QPushButton::clicked, this, &TfrmEditDataSetArea::loadCaptions);
    connect(btnExProps, &QPushButton::clicked, this, [this] { EditExtendedProps(table_, this); });
}

// The field count in the title is read from the table at the moment of the call, so this has to
// run again after a load has changed the fields.
void TfrmEditDataSetArea::updateCaption() {
    setWindowTitle(u"Свойства таблицы (полей: "_s + QString::number(table_->Areas().Count()) + u")"_s);
}

// Puts the chosen path into the text box and nothing more; the table gets it when OK is pressed.
void TfrmEditDataSetArea::browse() {
    const QString file = ChooseFileToOpen(this, QString(), QString(), edtName->text());
    if (!file.isEmpty())
        edtName->setText(file);
}

// The title is refreshed first, whichever way the news is then passed on. The message is shown
// only if there is no changed_ to call.
void TfrmEditDataSetArea::told(const QString& message) {
    updateCaption();
    if (changed_)
        changed_();
    else
        ShowInformation(message);
}

void TfrmEditDataSetArea::loadStructure() {
    const QString file = ChooseFileToOpen(this, u"Файлы таблиц (*.dbf)|*.dbf|Все файлы (*.*)|*.*"_s, u"dbf"_s,
                                          table_->DataSetName());
    if (file.isEmpty())
        return;
    try {
        LoadStructure(*table_, file);
    } catch (const std::exception& e) {
        // the fields read before the damage stay, and the main window shows them
        ShowError(e);
        // These steps are repeated here and not left to told(), which without a changed_ would
        // announce that the structure was loaded.
        updateCaption();
        if (changed_)
            changed_();
        return;
    }
    told(u"Структура загружена."_s);
}

void TfrmEditDataSetArea::loadCaptions() {
    const QString file = ChooseFileToOpen(this, QString(), QString(), QString());
    if (file.isEmpty())
        return;
    try {
        LoadCaptions(*table_, file);
    } catch (const std::exception& e) {
        ShowError(e);
        return;
    }
    told(u"Заголовки загружены."_s);
}

// Does not call changed_; the caller learns of these two values from the true that EditDataSetArea
// returns.
void TfrmEditDataSetArea::accept() {
    table_->SetDataSetName(edtName->text());
    table_->SetCaption(edtCaption->text());
    QDialog::accept();
}

// False means the dialog was not closed with OK, not that the table is unchanged: fields or
// captions loaded meanwhile remain.
bool EditDataSetArea(TDataSetArea* table, bool /*isNew: a new table's dialog reads as any other*/,
                     const TSchemeChanged& changed, QWidget* parent) {
    TfrmEditDataSetArea form(table, changed, parent);
    return ExecOkCancel(form);
}
