/*
 * Lets the user pick a style by clicking a sample, or save a field as a style under a chosen name.
 * ApplyStyle and SaveStyle create the window, hand it the library and start it; Run records the
 * mode, then DrawStyles fills a private document with one field per style and shows it in Preview.
 * A sample carries its style's name as its Link, so a click comes back through OnLinkDoc as that
 * name, which ends the window in choose mode or fills the name edit in save mode. The library must
 * be set before running: without one the sheet is empty.
 */
#include "framework/designtools/Fstylib.h"

#include "framework/designer/DesignerControls.h"
#include "framework/designtools/FldAccess.h"
#include "framework/document/handlers/Ustylib.h"
#include "framework/render/page/Uprv.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using designer::Named;

namespace {

constexpr int kCaption = 0, kText = 1, kShape = 2;

}  // namespace

TStyleLibraryForm::TStyleLibraryForm(QWidget* Owner)
    : QDialog(Owner),
      Preview(Named(new qor::TPPUPreview(this), "Preview")),
      EditPanel(Named(new QWidget(this), "EditPanel")),
      EName(Named(new QLineEdit(EditPanel), "EName")),
      BSave(Named(new QPushButton(QStringLiteral("Сохранить"), EditPanel), "BSave")),
      BDelete(Named(new QPushButton(QStringLiteral("Удалить"), EditPanel), "BDelete")) {
    setObjectName(QStringLiteral("StyleLibraryForm"));
    setWindowTitle(QStringLiteral("Стили"));
    resize(360, 300);
    auto* panel = new QHBoxLayout(EditPanel);
    panel->addWidget(new QLabel(QStringLiteral("Наименование :"), EditPanel));
    panel->addWidget(EName, 1);
    panel->addWidget(BSave);
    panel->addWidget(BDelete);
    EditPanel->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Preview, 1);
    layout->addWidget(EditPanel);

    // Preview is given the address of the member selection_, which DrawStyles empties whenever it
    // rebuilds the samples.
    Preview->Selection = &selection_;
    Preview->SetLock(true);
    Preview->Printer->SetZoom(100);
    Preview->GetMarkPen().color = 0x800000;
    Preview->GetMarkBrush().color = vcl::Color(255 | 255 << 8 | 220 << 16);
    Preview->setStyleSheet(QStringLiteral("background: rgb(240, 240, 240)"));
    Preview->VirtualMode = true;
    Preview->OnLinkDoc = [this](QObject*, const QString& Link, const rtl::StringList&) {
        SampleClicked(Link);
    };
    // Saving ends the window and leaves the library change to AddTextStyle or AddGraphStyle;
    // deleting changes the library at once and keeps the window open.
    connect(BSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(BDelete, &QPushButton::clicked, this, &TStyleLibraryForm::DeleteStyle);
}

TStyleLibraryForm::~TStyleLibraryForm() {
    // The view goes with its widgets, after the page it shows; it must stop looking at it first.
    Preview->SetDoc(nullptr);
}

void TStyleLibraryForm::SetStyleLibrary(qor::TStyleLibrary* Library) {
    library_ = Library;
    Preview->SetStyleLibrary(Library);
}

void TStyleLibraryForm::DrawTextStyles() {
    // Samples are stacked with one pixel between them, each as high as its style needs. Heights 20
    // and 30 give tops 10 and 31, y ends at 62 and the sheet is 72 high.
    int y = 10;
    const int count = library_ ? int(library_->TextStyles.size()) : 0;
    for (int i = 0; i < count; ++i) {
        const QString name = library_->TextStyles[i].first;
        const int h = library_->GetTextStyleHeight(i);
        qor::TDocFld* fld = samples_.GetDocFlds(samples_.cmdHCDF(name, -1));
        fld->CreateInteger(QStringLiteral("Enable"), 1);
        fld->CreateInteger(QStringLiteral("Type"), kCaption);
        fld->CreateString(QStringLiteral("Caption"), name);
        fld->CreateInteger(QStringLiteral("Left"), 10);
        fld->CreateInteger(QStringLiteral("Top"), y);
        fld->CreateInteger(QStringLiteral("Width"), Preview->width() - 52);
        fld->CreateInteger(QStringLiteral("Height"), h);
        fld->CreateString(QStringLiteral("Style"), name);
        fld->CreateString(QStringLiteral("Link"), name);
        y += h + 1;
    }
    drawHeight_ = y + 10;
}

void TStyleLibraryForm::DrawGraphStyles() {
    const int count = library_ ? int(library_->GraphStyles.size()) : 0;
    for (int i = 0; i < count; ++i) {
        const QString name = library_->GraphStyles[i].first;
        qor::TDocFld* fld = samples_.GetDocFlds(samples_.cmdHCDF(name, -1));
        fld->CreateInteger(QStringLiteral("Enable"), 1);
        fld->CreateInteger(QStringLiteral("Type"), kShape);
        fld->CreateInteger(QStringLiteral("Shape"), 1);
        fld->CreateInteger(QStringLiteral("Left"), 10);
        // Graphic samples have a fixed pitch of 30: 20 of height and a gap of 10. Three styles
        // stand at 10, 40 and 70, and the sheet is 110 high.
        fld->CreateInteger(QStringLiteral("Top"), 30 * i + 10);
        fld->CreateInteger(QStringLiteral("Width"), Preview->width() - 52);
        fld->CreateInteger(QStringLiteral("Height"), 20);
        fld->CreateString(QStringLiteral("Style"), name);
        fld->CreateString(QStringLiteral("Link"), name);
    }
    drawHeight_ = 30 * count + 20;
}

void TStyleLibraryForm::DrawStyles() {
    // The view is detached before the samples are cleared, so it does not look at fields being
    // destroyed, and is attached again once the sheet size is known.
    Preview->SetDoc(nullptr);
    selection_.clear();
    samples_.Clear();
    if (text_)
        DrawTextStyles();
    else
        DrawGraphStyles();
    drawWidth_ = width() - 32;
    Preview->VirtualWidth = drawWidth_;
    Preview->VirtualHeight = drawHeight_;
    Preview->SetDoc(&samples_);
    Preview->Printer->PreparePrinter();
    Preview->Printer->Preview();
    // Choosing shrinks a window taller than its samples but does not enlarge one; in save mode the
    // edit panel shares the height, so the size is kept.
    if (mode_ == smChoose && height() > drawHeight_)
        resize(width(), drawHeight_);
}

void TStyleLibraryForm::PlaceAtMouse() {
    const QPoint mouse = QCursor::pos();
    QPoint at = mouse;
    if (const QScreen* screen = QGuiApplication::screenAt(mouse) ? QGuiApplication::screenAt(mouse)
                                                                 : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = frameGeometry().size();
        // QRect::right() is the last column inside, hence the + 1. On a screen of columns 0 to
        // 1919, a window 360 wide with the mouse at 1800 moves to 1560. The left and top limits
        // are applied last, so a window larger than the screen still shows its upper left corner.
        at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())));
        at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - size.height())));
    }
    move(at);
}

bool TStyleLibraryForm::Run(TMode Mode, bool Text) {
    // mode_ and text_ must be set before DrawStyles reads them, and chosen_ is emptied so that a
    // pick from an earlier run is not returned. PlaceAtMouse follows the drawing because
    // DrawStyles may have changed the height it measures.
    mode_ = Mode;
    text_ = Text;
    chosen_.clear();
    EditPanel->setVisible(Mode == smSave);
    // The samples are as wide as the view is laid out.
    layout()->activate();
    DrawStyles();
    PlaceAtMouse();
    return designer::ExecuteForm(
        *this, Mode == smSave ? QStringList{BSave->text(), BDelete->text()} : QStringList{});
}

void TStyleLibraryForm::SampleClicked(const QString& Name) {
    if (mode_ == smChoose) {
        chosen_ = Name;
        accept();
    } else {
        EName->setText(Name);
    }
}

void TStyleLibraryForm::DeleteStyle() {
    if (!library_)
        return;
    if (text_)
        library_->RemoveTextStyle(EName->text());
    else
        library_->RemoveGraphStyle(EName->text());
    DrawStyles();
}

QString TStyleLibraryForm::GetTextStyle() {
    Run(smChoose, true);
    return chosen_;
}

QString TStyleLibraryForm::GetGraphStyle() {
    return Run(smChoose, false) ? chosen_ : QString();
}

bool TStyleLibraryForm::AddTextStyle(const QString& Name, const qor::TDocFld& Fld) {
    EName->setText(Name);
    if (!Run(smSave, true) || !library_)
        return false;
    // The edit is read again after the window closes, because typing or a click on a sample may
    // have replaced the proposed name.
    library_->AddTextStyle(EName->text(), Fld);
    return true;
}

bool TStyleLibraryForm::AddGraphStyle(const QString& Name, const qor::TDocFld& Fld) {
    EName->setText(Name);
    if (!Run(smSave, false) || !library_)
        return false;
    library_->AddGraphStyle(EName->text(), Fld);
    return true;
}

bool ApplyStyle(qor::TStyleLibrary* Library, qor::TDocFld& Fld, QWidget* Owner) {
    const int kind = qor::FldKind(Fld);
    if (kind != kCaption && kind != kText && kind != kShape)
        return false;
    TStyleLibraryForm form(Owner);
    form.SetStyleLibrary(Library);
    const QString name = kind == kShape ? form.GetGraphStyle() : form.GetTextStyle();
    // Only a click chooses: a window closed without one leaves the field's style alone.
    if (name.isEmpty())
        return false;
    Fld.CreateString(QStringLiteral("Style"), name);
    return true;
}

bool SaveStyle(qor::TStyleLibrary* Library, const qor::TDocFld& Fld, QWidget* Owner) {
    const int kind = qor::FldKind(Fld);
    // A null library is refused here because the proposed name is built from its style counts.
    if (!Library || (kind != kCaption && kind != kText && kind != kShape))
        return false;
    TStyleLibraryForm form(Owner);
    form.SetStyleLibrary(Library);
    if (kind == kShape)
        return form.AddGraphStyle(QStringLiteral("GraphStyle%1").arg(Library->GraphStyles.size()), Fld);
    return form.AddTextStyle(QStringLiteral("TextStyle%1").arg(Library->TextStyles.size()), Fld);
}
