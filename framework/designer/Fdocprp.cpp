/*
 * Shows and edits a document's settings in a tabbed dialog: paper and margins, default drawing
 * attributes, and the publisher's details. The form works on a copy of the document held in doc_,
 * which SetUp fills, so cancelling leaves the caller's document as it was. ShowDoc carries the
 * copy's "Settings" field into the controls and Accept carries the controls back; the two must
 * stay mirror images, with the same names and units. Pens, brushes and the font have no control
 * that holds them, so they live in members that the picker dialogs change. Templates are saved
 * from and loaded into the same copy.
 */
#include "framework/designer/Fdocprp.h"

#include "framework/designer/DesignerControls.h"
#include "framework/designer/FontDialogForm.h"
#include "framework/designer/PenDialog.h"
#include "framework/document/FldAttributes.h"
#include "framework/tools/Uhandy.h"

#include "platform/vcl/RadioGroup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using designer::CentimetreEdit;
using designer::CmToPixels;
using designer::Named;
using designer::PixelsToCm;

// Null until set; Execute hands this pointer to its guard together with the form being run.
TDocPrpForm* DocPrpForm = nullptr;

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kLinkParams = QStringLiteral("LinkParams");
// Index of the last entry in CBPaperSize. It has to move with the list, since the number is stored
// in the document and also decides whether the user's size is shown.
constexpr int kUserPaper = 6;
// Keys of the publisher's details in the link memo. Their order has to match the edits arrays in
// ShowDoc and Accept, which are walked with the same index.
const char* const kLinkNames[] = {"Publisher", "Description", "Mail", "FTP"};

QCheckBox* Check(QWidget* owner, const char* name, const QString& caption) {
    return Named(new QCheckBox(caption, owner), name);
}

QPushButton* Button(QWidget* owner, const char* name, const QString& caption) {
    return Named(new QPushButton(caption, owner), name);
}

// The group makes the buttons exclusive, as QButtonGroup does by default, so checking one releases
// the others of its group. Horizontal and vertical alignment therefore need a group each.
QToolButton* AlignButton(QWidget* owner, const char* name, const QString& caption, QButtonGroup& group,
                         int id) {
    auto* button = Named(new QToolButton(owner), name);
    button->setText(caption);
    button->setCheckable(true);
    group.addButton(button, id);
    return button;
}

}  // namespace

// Starts on an empty document, so the form can be shown, or a template opened, before SetUp is
// called.
TDocPrpForm::TDocPrpForm(QWidget* Owner) : QDialog(Owner), doc_(std::make_unique<qor::TDoc>()) {
    setObjectName(QStringLiteral("DocPrpForm"));
    setWindowTitle(QStringLiteral("Свойства"));
    PageControl = Named(new QTabWidget(this), "PageControl");

    // Created without a parent: addTab below hands the page to the tab widget, which then owns it
    // and the controls on it.
    auto* paper = new QWidget;
    ChkHiddenPages = Check(paper, "ChkHiddenPages", QStringLiteral("Скрыть закладки страниц"));
    // Margins are given a range that goes below zero, whereas the paper sizes further down start
    // at 0.
    HLeftMargin = CentimetreEdit(paper, "HLeftMargin", -1000, 1000);
    HTopMargin = CentimetreEdit(paper, "HTopMargin", -1000, 1000);
    HRightMargin = CentimetreEdit(paper, "HRightMargin", -1000, 1000);
    HBottomMargin = CentimetreEdit(paper, "HBottomMargin", -1000, 1000);
    rgOrientation = Named(new TRadioGroup(paper), "rgOrientation");
    rgOrientation->setTitle(QStringLiteral("Ориентация"));
    // The position in this list is the number stored as "Orientation", so the order of the items
    // is part of the document's data.
    rgOrientation->SetItems({QStringLiteral("Книжная"), QStringLiteral("Альбомная")});
    CBPaperSize = Named(new QComboBox(paper), "CBPaperSize");
    // As with the orientation, the index itself is stored, as "PaperSize". Reordering the items or
    // inserting one in the middle would change the paper of documents already saved.
    CBPaperSize->addItems({QStringLiteral("По умолчанию"), QStringLiteral("Letter"), QStringLiteral("Legal"),
                           QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5"),
                           QStringLiteral("Пользователя")});
    // These controls sit in a box of their own so that PaperSizeChanged can hide them all at once.
    PUser = Named(new QGroupBox(QStringLiteral("Размер пользователя, см"), paper), "PUser");
    HPaperWidth = CentimetreEdit(PUser, "HPaperWidth", 0, 32000);
    HPaperHeight = CentimetreEdit(PUser, "HPaperHeight", 0, 32000);
    ChkVirtualMode = Check(PUser, "ChkVirtualMode", QStringLiteral("Виртуальный лист"));
    auto* userLayout = new QFormLayout(PUser);
    userLayout->addRow(QStringLiteral("Ширина"), HPaperWidth);
    userLayout->addRow(QStringLiteral("Высота"), HPaperHeight);
    userLayout->addRow(ChkVirtualMode);
    auto* margins = new QGroupBox(QStringLiteral("Поля, см"), paper);
    auto* marginsLayout = new QFormLayout(margins);
    marginsLayout->addRow(QStringLiteral("Левое"), HLeftMargin);
    marginsLayout->addRow(QStringLiteral("Верхнее"), HTopMargin);
    marginsLayout->addRow(QStringLiteral("Правое"), HRightMargin);
    marginsLayout->addRow(QStringLiteral("Нижнее"), HBottomMargin);
    auto* paperLayout = new QGridLayout(paper);
    paperLayout->addWidget(margins, 0, 0, 2, 1);
    paperLayout->addWidget(rgOrientation, 0, 1);
    auto* sizeLayout = new QFormLayout;
    sizeLayout->addRow(QStringLiteral("Бумага"), CBPaperSize);
    paperLayout->addLayout(sizeLayout, 1, 1);
    paperLayout->addWidget(PUser, 2, 0, 1, 2);
    paperLayout->addWidget(ChkHiddenPages, 3, 0, 1, 2);
    PageControl->addTab(paper, QStringLiteral("Бумага"));

    auto* defaults = new QWidget;
    ChkPen = Check(defaults, "ChkPen", QStringLiteral("Карандаш"));
    ChkBrush = Check(defaults, "ChkBrush", QStringLiteral("Кисть"));
    ChkFont = Check(defaults, "ChkFont", QStringLiteral("Шрифт"));
    ChkFrame = Check(defaults, "ChkFrame", QStringLiteral("Рамка"));
    ChkBack = Check(defaults, "ChkBack", QStringLiteral("Фон"));
    ChkAlign = Check(defaults, "ChkAlign", QStringLiteral("Выравнивание"));
    btnPen = Button(defaults, "btnPen", QStringLiteral("Карандаш..."));
    btnBrush = Button(defaults, "btnBrush", QStringLiteral("Кисть..."));
    btnFont = Button(defaults, "btnFont", QStringLiteral("Шрифт..."));
    btnFramePen = Button(defaults, "btnFramePen", QStringLiteral("Карандаш рамки..."));
    btnFrameBrush = Button(defaults, "btnFrameBrush", QStringLiteral("Кисть рамки..."));
    auto* hAlign = new QButtonGroup(this);
    auto* vAlign = new QButtonGroup(this);
    // The ids 0 to 2 follow the same order as the arrays in ShowDoc, though the code here finds
    // the buttons through those arrays and not by id.
    SBLeft = AlignButton(defaults, "SBLeft", QStringLiteral("Влево"), *hAlign, 0);
    SBCenter = AlignButton(defaults, "SBCenter", QStringLiteral("По центру"), *hAlign, 1);
    SBRight = AlignButton(defaults, "SBRight", QStringLiteral("Вправо"), *hAlign, 2);
    SBTop = AlignButton(defaults, "SBTop", QStringLiteral("Вверх"), *vAlign, 0);
    SBBaseLine = AlignButton(defaults, "SBBaseLine", QStringLiteral("По базовой линии"), *vAlign, 1);
    SBBottom = AlignButton(defaults, "SBBottom", QStringLiteral("Вниз"), *vAlign, 2);
    auto* defaultsLayout = new QGridLayout(defaults);
    defaultsLayout->addWidget(ChkPen, 0, 0);
    defaultsLayout->addWidget(btnPen, 0, 1);
    defaultsLayout->addWidget(ChkBrush, 1, 0);
    defaultsLayout->addWidget(btnBrush, 1, 1);
    defaultsLayout->addWidget(ChkFont, 2, 0);
    defaultsLayout->addWidget(btnFont, 2, 1);
    defaultsLayout->addWidget(ChkFrame, 3, 0);
    defaultsLayout->addWidget(btnFramePen, 3, 1);
    defaultsLayout->addWidget(btnFrameBrush, 3, 2);
    defaultsLayout->addWidget(ChkBack, 4, 0);
    defaultsLayout->addWidget(ChkAlign, 5, 0);
    auto* horizontal = new QHBoxLayout;
    for (QToolButton* b : {SBLeft, SBCenter, SBRight})
        horizontal->addWidget(b);
    auto* vertical = new QHBoxLayout;
    for (QToolButton* b : {SBTop, SBBaseLine, SBBottom})
        vertical->addWidget(b);
    defaultsLayout->addLayout(horizontal, 5, 1);
    defaultsLayout->addLayout(vertical, 5, 2);
    PageControl->addTab(defaults, QStringLiteral("По умолчанию"));

    auto* publisher = new QWidget;
    EPublisher = Named(new QLineEdit(publisher), "EPublisher");
    EDescription = Named(new QLineEdit(publisher), "EDescription");
    EMail = Named(new QLineEdit(publisher), "EMail");
    EFTP = Named(new QLineEdit(publisher), "EFTP");
    auto* publisherLayout = new QFormLayout(publisher);
    publisherLayout->addRow(QStringLiteral("Издатель"), EPublisher);
    publisherLayout->addRow(QStringLiteral("Описание"), EDescription);
    publisherLayout->addRow(QStringLiteral("Почта"), EMail);
    publisherLayout->addRow(QStringLiteral("FTP"), EFTP);
    PageControl->addTab(publisher, QStringLiteral("Издатель"));

    btnOpen = Button(this, "btnOpen", QStringLiteral("Открыть"));
    btnSave = Button(this, "btnSave", QStringLiteral("Сохранить"));
    btnApply = Button(this, "btnApply", QStringLiteral("Применить"));
    btnCancel = Button(this, "btnCancel", QStringLiteral("Отмена"));
    // Enter applies the dialog.
    btnApply->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOpen);
    buttons->addWidget(btnSave);
    buttons->addStretch();
    buttons->addWidget(btnApply);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);

    // Connected before the ShowDoc call at the end, so the box for the user's size already follows
    // any change of the paper that the call makes.
    connect(CBPaperSize, &QComboBox::currentIndexChanged, this, &TDocPrpForm::PaperSizeChanged);
    connect(btnApply, &QPushButton::clicked, this, &TDocPrpForm::Apply);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSave, &QPushButton::clicked, this, &TDocPrpForm::SaveTemplate);
    connect(btnOpen, &QPushButton::clicked, this, &TDocPrpForm::OpenTemplate);
    connect(btnFont, &QPushButton::clicked, this, &TDocPrpForm::ChooseFont);
    connect(btnPen, &QPushButton::clicked, this, &TDocPrpForm::ChoosePen);
    connect(btnFramePen, &QPushButton::clicked, this, &TDocPrpForm::ChooseFramePen);
    connect(btnBrush, &QPushButton::clicked, this, &TDocPrpForm::ChooseBrush);
    connect(btnFrameBrush, &QPushButton::clicked, this, &TDocPrpForm::ChooseFrameBrush);
    ShowDoc();
}

// Hiding the box does not clear it; the size typed there is still written by Accept.
void TDocPrpForm::PaperSizeChanged(int Index) {
    PUser->setVisible(Index == kUserPaper);
}

// Takes a fresh copy for each run. The new TDoc drops whatever an earlier run, or a template
// opened in it, left behind, and the caller's document is only read.
void TDocPrpForm::SetUp(const qor::TDoc& Document) {
    CBPaperSize->setCurrentIndex(0);
    doc_ = std::make_unique<qor::TDoc>();
    doc_->CopyFromDoc(Document);
    ShowDoc();
}

// Fills every control and attribute member from doc_. It must be called after each change of the
// document, or the next Accept would write the old controls over the new settings.
void TDocPrpForm::ShowDoc() {
    const qor::TDocFld* s = doc_->GetDocFld(kSettings);
    // Stands in for a document that has no "Settings" field, so each read below falls back to its
    // default without a test for null. Both sides of the choice are const objects, so the
    // reference binds to one of them without a copy.
    const qor::TDocFld none;
    const qor::TDocFld& settings = s ? *s : none;
    // Only the value 1 counts as set; a missing field gives 0 and clears the box.
    const auto flag = [&](const char* name) {
        return settings.GetInteger(QString::fromLatin1(name), 0) == 1;
    };
    // Sizes are stored in pixels and shown in centimetres; Accept converts them back with
    // CmToPixels.
    const auto cm = [&](const char* name) {
        return PixelsToCm(settings.GetInteger(QString::fromLatin1(name), 0));
    };
    ChkHiddenPages->setChecked(flag("HiddenPages"));
    ChkVirtualMode->setChecked(flag("VirtualMode"));
    HLeftMargin->SetNumber(cm("LeftMargin"));
    HTopMargin->SetNumber(cm("TopMargin"));
    HRightMargin->SetNumber(cm("RightMargin"));
    HBottomMargin->SetNumber(cm("BottomMargin"));
    rgOrientation->SetItemIndex(settings.GetInteger(QStringLiteral("Orientation"), 0));
    CBPaperSize->setCurrentIndex(settings.GetInteger(QStringLiteral("PaperSize"), 0));
    // The combo box signals only when its index changes. A new form stands at 0 already, so
    // without this direct call the user's size would stay visible for the default paper.
    PaperSizeChanged(CBPaperSize->currentIndex());
    HPaperWidth->SetNumber(cm("PaperWidth"));
    HPaperHeight->SetNumber(cm("PaperHeight"));

    // A document without the memo gives null, and then all four edits are emptied so that nothing
    // stays from the document shown before.
    const TVMemo* links = settings.GetMemo(kLinkParams, nullptr);
    QLineEdit* const edits[] = {EPublisher, EDescription, EMail, EFTP};
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(links ? links->value(QString::fromLatin1(kLinkNames[i])) : QString());

    ChkPen->setChecked(flag("Pen"));
    ChkBrush->setChecked(flag("Brush"));
    ChkFont->setChecked(flag("Font"));
    ChkFrame->setChecked(flag("Frame"));
    ChkBack->setChecked(flag("Back"));
    ChkAlign->setChecked(flag("Align"));
    // Reset before reading, so that no attribute of the document shown before carries over into
    // this one.
    pen_ = framePen_ = vcl::Pen{};
    brush_ = frameBrush_ = vcl::Brush{};
    font_ = vcl::Font{};
    back_ = TBack{};
    THVAlign align;
    qor::Fld2Pen(settings, pen_, nullptr, QString());
    qor::Fld2Brush(settings, brush_, nullptr, QString());
    qor::Fld2Font(settings, font_, nullptr, QString());
    // The same "Settings" field holds two pens and two brushes. "Frame" tells the frame's pair
    // from the plain one, and Accept has to pass the same word to write them back to their places.
    qor::Fld2Pen(settings, framePen_, nullptr, QStringLiteral("Frame"));
    qor::Fld2Brush(settings, frameBrush_, nullptr, QStringLiteral("Frame"));
    qor::Fld2Back(settings, back_, nullptr, QString());
    qor::Fld2HVAlign(settings, align, nullptr, QString());
    QToolButton* const horizontal[] = {SBLeft, SBCenter, SBRight};
    QToolButton* const vertical[] = {SBTop, SBBaseLine, SBBottom};
    // The clamp keeps the index inside the array whatever the document holds: a stored 5 checks
    // the third button. After these two lines each group has a checked button, which Accept relies
    // on.
    horizontal[std::clamp(int(align.HAlign), 0, 2)]->setChecked(true);
    vertical[std::clamp(int(align.VAlign), 0, 2)]->setChecked(true);
}

// Writes the controls and attribute members into doc_ only; handing the result to the caller's
// document is not done here. Both Apply and SaveTemplate go through it.
void TDocPrpForm::Accept() {
    // A document without the field gets one now. ShowDoc manages without it, but here there must
    // be a real field to write to.
    qor::TDocFld* s = doc_->GetDocFld(kSettings);
    if (!s)
        s = doc_->GetDocFlds(doc_->cmdHCDF(kSettings, -1));
    const auto integer = [&](const char* name, int value) {
        s->CreateInteger(QString::fromLatin1(name), value);
    };
    integer("HiddenPages", ChkHiddenPages->isChecked() ? 1 : 0);
    integer("LeftMargin", CmToPixels(HLeftMargin->Number()));
    integer("TopMargin", CmToPixels(HTopMargin->Number()));
    integer("RightMargin", CmToPixels(HRightMargin->Number()));
    integer("BottomMargin", CmToPixels(HBottomMargin->Number()));
    // A radio group with nothing chosen has a negative index, which is stored as 0, the first
    // orientation.
    integer("Orientation", std::max(rgOrientation->ItemIndex(), 0));
    integer("PaperSize", CBPaperSize->currentIndex());
    // A virtual sheet needs a size of the user's.
    integer("VirtualMode", CBPaperSize->currentIndex() == kUserPaper && ChkVirtualMode->isChecked() ? 1 : 0);
    // Written whatever the paper is, so a size the user once entered is still there when the last
    // paper entry is chosen again.
    integer("PaperWidth", CmToPixels(HPaperWidth->Number()));
    integer("PaperHeight", CmToPixels(HPaperHeight->Number()));

    TVMemo links;
    const QLineEdit* const edits[] = {EPublisher, EDescription, EMail, EFTP};
    // Each detail becomes a line of the form name=value, for example "Mail=" followed by the text,
    // which ShowDoc looks up by name. An empty edit still gives its line.
    for (int i = 0; i < 4; ++i)
        links.add(QString::fromLatin1(kLinkNames[i]) + u'=' + edits[i]->text());
    s->CreateMemo(kLinkParams, links);

    // These flags are kept apart from the attributes themselves: the pen is written below even
    // when its box is clear, so clearing a box does not lose the choice.
    integer("Pen", ChkPen->isChecked() ? 1 : 0);
    integer("Brush", ChkBrush->isChecked() ? 1 : 0);
    integer("Font", ChkFont->isChecked() ? 1 : 0);
    integer("Frame", ChkFrame->isChecked() ? 1 : 0);
    integer("Back", ChkBack->isChecked() ? 1 : 0);
    integer("Align", ChkAlign->isChecked() ? 1 : 0);
    qor::Pen2Fld(pen_, *s, QString());
    qor::Brush2Fld(brush_, *s, QString());
    qor::Font2Fld(font_, *s, QString());
    qor::Pen2Fld(framePen_, *s, QStringLiteral("Frame"));
    qor::Brush2Fld(frameBrush_, *s, QStringLiteral("Frame"));
    qor::Back2Fld(back_, *s, QString());
    THVAlign align;
    // The last case needs no test of its own, because ShowDoc leaves one button of each group
    // checked and an exclusive group does not let the user release it.
    align.HAlign = SBLeft->isChecked() ? thaLeft : SBCenter->isChecked() ? thaCenter : thaRight;
    align.VAlign = SBTop->isChecked() ? tvaTop : SBBaseLine->isChecked() ? tvaBaseLine : tvaBottom;
    qor::HVAlign2Fld(align, *s, QString());
}

// The copy has to be filled before the dialog ends with Accepted; the other way out, reject, skips
// Accept.
void TDocPrpForm::Apply() {
    Accept();
    done(QDialog::Accepted);
}

void TDocPrpForm::SaveTemplate() {
    const QString file =
        designer::SaveFileName(this, QStringLiteral("Документы|*.ppd"), QStringLiteral("ppd"));
    if (file.isEmpty())
        return;
    // Brings the copy up to date first, as otherwise the file would get the settings from the last
    // load and not what the user sees. The dialog stays open and can still be cancelled.
    Accept();
    doc_->cmdSave(file);
}

void TDocPrpForm::OpenTemplate() {
    const QString file = designer::OpenFileName(this, QStringLiteral("Документы|*.ppd"));
    if (file.isEmpty())
        return;
    // The template replaces the working copy, not the caller's document, and the controls are
    // refilled from it at once.
    doc_->cmdLoad(file);
    ShowDoc();
}

// Written out instead of using Pick because the font window also takes a sample text. The font
// changes only when the window is accepted.
void TDocPrpForm::ChooseFont() {
    TFontDialogForm picker(this);
    picker.SetFont(font_);
    picker.SetExample(QStringLiteral("Шрифт"));
    if (picker.Execute())
        font_ = picker.GetFont();
}

namespace {

// Runs a picker on one attribute: the present value goes in through set, and the result comes out
// through get only if the user accepts, so a cancelled picker leaves tool untouched. The picker
// and tool types are deduced from the arguments, which is why pens and brushes share it.
template <class Picker, class Tool>
void Pick(QWidget* owner, Tool& tool, void (Picker::*set)(const Tool&), Tool (Picker::*get)() const) {
    Picker picker(owner);
    (picker.*set)(tool);
    if (picker.Execute())
        tool = (picker.*get)();
}

}  // namespace

void TDocPrpForm::ChoosePen() {
    Pick(this, pen_, &TPenDialog::SetPen, &TPenDialog::GetPen);
}

// Same window as ChoosePen but on framePen_, which is stored under "Frame".
void TDocPrpForm::ChooseFramePen() {
    Pick(this, framePen_, &TPenDialog::SetPen, &TPenDialog::GetPen);
}

void TDocPrpForm::ChooseBrush() {
    Pick(this, brush_, &TBrushDialog::SetBrush, &TBrushDialog::GetBrush);
}

void TDocPrpForm::ChooseFrameBrush() {
    Pick(this, frameBrush_, &TBrushDialog::SetBrush, &TBrushDialog::GetBrush);
}

// Runs the dialog on what SetUp loaded and returns the result of ExecuteForm, which also gets the
// captions of the two closing buttons.
bool TDocPrpForm::Execute() {
    // Has to be a named variable: it must live until ExecuteForm returns, and an unnamed temporary
    // would be destroyed before the dialog opens.
    const designer::TShownAs<TDocPrpForm> shown(DocPrpForm, this);
    return designer::ExecuteForm(*this, {btnApply->text(), btnCancel->text()});
}
