/*
 * Shows the designer's settings for editing and carries them between the controls and the ini
 * files. The constructor builds the controls and ends with LoadFromIni, so a new window already
 * holds the stored values. Apply takes pending typing, calls SaveToIni and closes with OK;
 * cancelling closes without writing. Between load and save the controls are the one place where
 * the values live. The getters read them as they stand and SaveToIni writes mostly through the
 * getters, so a caller and the file get the same converted numbers.
 */
#include "framework/designer/Fsetup.h"

#include "framework/designer/DesignerControls.h"
#include "framework/tools/Uhandy.h"
#include "framework/values/ModuleInfo.h"

#include "platform/widgets/SelectDir.h"

#include "platform/vcl/ModalDialog.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/win/IniFile.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

using designer::CentimetreEdit;
using designer::CmToPixels;
using designer::Named;
using designer::PixelsToCm;

QString LumidexSetupFileName = QStringLiteral("lumidex.ini");
TSetupForm* SetupForm = nullptr;

namespace {

// The folders' file has a fixed name, while the settings file goes by LumidexSetupFileName, which
// can change at run time. A key has to be read and written through the same one of the two.
const QString kFolders = QStringLiteral("LUMIDEX.INI");
const QString kSetup = QStringLiteral("Setup");
const QString kPrinter = QStringLiteral("Printer");
const QString kResourcePath = QStringLiteral("ResourcePath");
const QString kResourcePaths = QStringLiteral("ResourcePaths");
const QString kDefaultFolder = QStringLiteral("C:\\Program Files");

// The class library's integer reading: a value that is no integer gives the default.
int ReadInteger(const win::IniFile& ini, const QString& section, const char* key, int def) {
    // A missing key comes as an empty string and fails the conversion just as bad text does, so
    // both give def: " 12 " gives 12, "8.5" gives def.
    bool ok = false;
    const int value = ini.readString(section, QString::fromLatin1(key), QString()).trimmed().toInt(&ok);
    return ok ? value : def;
}

void WriteInteger(win::IniFile& ini, const QString& section, const char* key, int value) {
    ini.writeString(section, QString::fromLatin1(key), QString::number(value));
}

QSpinBox* Spin(QWidget* owner, const char* name, int min, int max, int step = 1) {
    auto* spin = Named(new QSpinBox(owner), name);
    // setValue clamps to this range: a stored Zoom of 900 shows as 500 and goes back to the file
    // as 500 on the next save.
    spin->setRange(min, max);
    spin->setSingleStep(step);
    return spin;
}

THandy* PixelEdit(QWidget* owner, const char* name) {
    auto* edit = Named(new THandy(owner), name);
    edit->SetDisplayFormat(QStringLiteral("%.0f"));
    edit->SetMinNumber(0);
    edit->SetMaxNumber(32000);
    return edit;
}

}  // namespace

void DrawCursorSample(QPainter& Painter, const QRect& Box, QColor Outline, QColor Fill, bool Aim) {
    // The pen and brush set below are undone by the restore at the end, so the caller's painter
    // keeps its own.
    Painter.save();
    Painter.setPen(Qt::black);
    Painter.setBrush(Fill);
    // With a one-pixel pen drawRect covers one pixel more than the width and height it gets; the
    // -1 keeps the right and bottom lines inside Box.
    Painter.drawRect(Box.adjusted(0, 0, -1, -1));
    // The outline's edges, 10 pixels in from the box's.
    const int left = Box.left() + 10, top = Box.top() + 10, right = Box.right() - 10,
              bottom = Box.bottom() - 10;
    Painter.setPen(Outline);
    Painter.setBrush(Qt::NoBrush);
    // For an 80 by 60 box at 0,0 the edges are left 10, top 10, right 69 and bottom 49, and a
    // rectangle of 59 by 39 puts its lines exactly on them.
    Painter.drawRect(left, top, right - left, bottom - top);
    // Two pieces for each of the four edges carry it on to the box's border and leave the inside
    // of the outline free. They come after the black frame and so cover it where they meet.
    if (Aim) {
        Painter.drawLine(left, Box.top(), left, top);
        Painter.drawLine(left, bottom, left, Box.bottom());
        Painter.drawLine(right, Box.top(), right, top);
        Painter.drawLine(right, bottom, right, Box.bottom());
        Painter.drawLine(Box.left(), top, left, top);
        Painter.drawLine(right, top, Box.right(), top);
        Painter.drawLine(Box.left(), bottom, left, bottom);
        Painter.drawLine(right, bottom, Box.right(), bottom);
    }
    Painter.restore();
}

// The controls start as children of the window and pass to a group box when its layout takes them;
// the parent chain still deletes them with the window.
TSetupForm::TSetupForm(QWidget* Owner)
    : QDialog(Owner),
      SEGridWidth(Spin(this, "SEGridWidth", 1, 1000)),
      SEGridHeight(Spin(this, "SEGridHeight", 1, 1000)),
      SEZoom(Spin(this, "SEZoom", 1, 500, 50)),
      SEBuffer(Spin(this, "SEBuffer", 1, 32767)),
      HLeftMargin(CentimetreEdit(this, "HLeftMargin", -1000, 1000)),
      HTopMargin(CentimetreEdit(this, "HTopMargin", -1000, 1000)),
      HRightMargin(CentimetreEdit(this, "HRightMargin", -1000, 1000)),
      HBottomMargin(CentimetreEdit(this, "HBottomMargin", -1000, 1000)),
      rgSaveMode(Named(new TRadioGroup(this), "rgSaveMode")),
      BCursorColor(Named(new designer::TColorButton(QStringLiteral("Контур..."), this), "BCursorColor")),
      BCursorBrushColor(
          Named(new designer::TColorButton(QStringLiteral("Заливка..."), this), "BCursorBrushColor")),
      PBCursor(Named(new QWidget(this), "PBCursor")),
      ChkAim(Named(new QCheckBox(QStringLiteral("Прицел"), this), "ChkAim")),
      ChkAutoRecalc(Named(new QCheckBox(QStringLiteral("Авторасчет"), this), "ChkAutoRecalc")),
      ChkVirtualMode(Named(new QCheckBox(QStringLiteral("Виртуальный лист"), this), "ChkVirtualMode")),
      HVirtualWidth(PixelEdit(this, "HVirtualWidth")),
      HVirtualHeight(PixelEdit(this, "HVirtualHeight")),
      MResourcePath(Named(new QPlainTextEdit(this), "MResourcePath")),
      btnAdd(Named(new QPushButton(QStringLiteral("Добавить"), this), "btnAdd")),
      EModulePath(Named(new QLineEdit(this), "EModulePath")),
      ERootPPD(Named(new QLineEdit(this), "ERootPPD")),
      btnApply(Named(new QPushButton(QStringLiteral("Применить"), this), "btnApply")),
      btnCancel(Named(new QPushButton(QStringLiteral("Отмена"), this), "btnCancel")) {
    setObjectName(QStringLiteral("SetupForm"));
    setWindowTitle(QStringLiteral("Настройки"));
    rgSaveMode->setTitle(QStringLiteral("Сохранение"));
    // The position is the number stored as SaveMode: 0 for the first caption, 1 for the second, 2
    // for the third. Moving a caption would change the meaning of files already saved.
    rgSaveMode->SetItems(
        {QStringLiteral("Нет"), QStringLiteral("Автомат"), QStringLiteral("Предупреждение")});
    MResourcePath->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The outline lies 10 pixels inside each side, so a box under about 20 pixels would turn it
    // inside out; at this minimum it still has 59 by 39.
    PBCursor->setMinimumSize(80, 60);
    // PBCursor is a plain widget with no drawing of its own; eventFilter catches its paint events
    // and draws the sample.
    PBCursor->installEventFilter(this);
    // The handlers pass no colour on: they ask for a repaint, and eventFilter reads both buttons
    // when it paints.
    for (designer::TColorButton* b : {BCursorColor, BCursorBrushColor})
        b->OnChange = [this] { PBCursor->update(); };
    // update has several overloads; the empty qOverload picks the one without arguments, and the
    // checked state that toggled sends is dropped.
    connect(ChkAim, &QCheckBox::toggled, PBCursor, qOverload<>(&QWidget::update));

    auto* view = new QGroupBox(QStringLiteral("Вид"), this);
    auto* viewLayout = new QFormLayout(view);
    viewLayout->addRow(QStringLiteral("Шаг сетки по горизонтали"), SEGridWidth);
    viewLayout->addRow(QStringLiteral("Шаг сетки по вертикали"), SEGridHeight);
    viewLayout->addRow(QStringLiteral("Масштаб, %"), SEZoom);
    viewLayout->addRow(QStringLiteral("Страниц в памяти"), SEBuffer);
    viewLayout->addRow(ChkAutoRecalc);
    viewLayout->addRow(ChkVirtualMode);
    viewLayout->addRow(QStringLiteral("Ширина листа"), HVirtualWidth);
    viewLayout->addRow(QStringLiteral("Высота листа"), HVirtualHeight);

    auto* margins = new QGroupBox(QStringLiteral("Поля принтера, см"), this);
    auto* marginsLayout = new QFormLayout(margins);
    marginsLayout->addRow(QStringLiteral("Левое"), HLeftMargin);
    marginsLayout->addRow(QStringLiteral("Верхнее"), HTopMargin);
    marginsLayout->addRow(QStringLiteral("Правое"), HRightMargin);
    marginsLayout->addRow(QStringLiteral("Нижнее"), HBottomMargin);

    auto* cursor = new QGroupBox(QStringLiteral("Курсор"), this);
    auto* cursorLayout = new QGridLayout(cursor);
    cursorLayout->addWidget(BCursorColor, 0, 0);
    cursorLayout->addWidget(BCursorBrushColor, 1, 0);
    cursorLayout->addWidget(ChkAim, 2, 0);
    cursorLayout->addWidget(PBCursor, 0, 1, 3, 1);

    auto* folders = new QGroupBox(QStringLiteral("Папки ресурсов"), this);
    auto* foldersLayout = new QGridLayout(folders);
    foldersLayout->addWidget(MResourcePath, 0, 0);
    foldersLayout->addWidget(btnAdd, 0, 1, Qt::AlignTop);

    auto* paths = new QFormLayout;
    paths->addRow(QStringLiteral("Папка модулей"), EModulePath);
    paths->addRow(QStringLiteral("Сервер документов"), ERootPPD);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnApply);
    buttons->addWidget(btnCancel);
    btnApply->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(view, 0, 0, 2, 1);
    layout->addWidget(margins, 0, 1);
    layout->addWidget(rgSaveMode, 1, 1);
    layout->addWidget(cursor, 0, 2, 2, 1);
    layout->addWidget(folders, 2, 0, 1, 3);
    layout->addLayout(paths, 3, 0, 1, 3);
    layout->addLayout(buttons, 4, 0, 1, 3);

    connect(btnApply, &QPushButton::clicked, this, &TSetupForm::Apply);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAdd, &QPushButton::clicked, this, &TSetupForm::AddFolder);
    // This comes last because it writes to controls that have to exist, with their ranges already
    // set to clamp what the file holds.
    LoadFromIni();
}

void TSetupForm::LoadFromIni() {
    // Each file is opened when it is read: the settings file may be the folders' file under another case.
    {
        const win::IniFile ini(kFolders);
        // The further folders are the key names themselves. With C:\A as ResourcePath and a key
        // D:\B, the box shows C:\A and below it D:\B.
        QStringList lines = ini.keys(kResourcePaths);
        lines.prepend(ini.readString(kSetup, kResourcePath, kDefaultFolder));
        MResourcePath->setPlainText(lines.join(u'\n'));
    }
    const win::IniFile ini(LumidexSetupFileName);
    SEGridWidth->setValue(ReadInteger(ini, kSetup, "GridWidth", 8));
    SEGridHeight->setValue(ReadInteger(ini, kSetup, "GridHeight", 8));
    SEZoom->setValue(ReadInteger(ini, kSetup, "Zoom", 100));
    SEBuffer->setValue(ReadInteger(ini, kSetup, "Buffer", 10));
    HLeftMargin->SetNumber(PixelsToCm(ReadInteger(ini, kPrinter, "LeftMargin", 0)));
    HTopMargin->SetNumber(PixelsToCm(ReadInteger(ini, kPrinter, "TopMargin", 0)));
    HRightMargin->SetNumber(PixelsToCm(ReadInteger(ini, kPrinter, "RightMargin", 0)));
    HBottomMargin->SetNumber(PixelsToCm(ReadInteger(ini, kPrinter, "BottomMargin", 0)));
    rgSaveMode->SetItemIndex(ReadInteger(ini, kSetup, "SaveMode", 1));
    BCursorColor->SetColor(ReadInteger(ini, kSetup, "CursorColor", vcl::rgb(0, 0, 80)));
    BCursorBrushColor->SetColor(ReadInteger(ini, kSetup, "CursorBrushColor", vcl::rgb(255, 255, 240)));
    // Flags are numbers in the file: a value other than 0 counts as set and is written back as 1.
    ChkAim->setChecked(ReadInteger(ini, kSetup, "Aim", 0) != 0);
    ChkAutoRecalc->setChecked(ReadInteger(ini, kSetup, "AutoRecalc", 0) != 0);
    ChkVirtualMode->setChecked(ReadInteger(ini, kSetup, "VirtualMode", 1) != 0);
    HVirtualWidth->SetInteger(ReadInteger(ini, kSetup, "VirtualWidth", 1024));
    HVirtualHeight->SetInteger(ReadInteger(ini, kSetup, "VirtualHeight", 1024));
    // Without a stored path the program's own folder is proposed. path() leaves off the closing
    // slash, so it is added: C:/App/x.exe gives C:/App/.
    EModulePath->setText(
        ini.readString(kSetup, QStringLiteral("ModulePath"), QFileInfo(qor::executablePath()).path() + u'/'));
    ERootPPD->setText(ini.readString(kSetup, QStringLiteral("RootPPD"), QString()));
    // Asked for outright, so the sample is repainted even when the check box kept its state and
    // sent no signal.
    PBCursor->update();
}

void TSetupForm::SaveToIni() {
    const QStringList lines = GetResourcePath();
    {
        win::IniFile ini(kFolders);
        // value(0) gives an empty string for an empty list, where indexing would be out of range.
        // The first line goes here even when it is blank, so the second one does not move up into
        // its role.
        ini.writeString(kSetup, kResourcePath, lines.value(0));
        // The old keys have to go first, or a folder deleted from the box would be back at the
        // next load. The section is then added again, so it is there even when no further folder
        // follows.
        ini.eraseSection(kResourcePaths);
        ini.addSection(kResourcePaths);
        // Blank lines are skipped because the folder serves as the key's name. The lines A, blank,
        // B store A as ResourcePath and B as the single key.
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (!lines[i].trimmed().isEmpty())
                ini.writeString(kResourcePaths, lines[i], QString());
    }
    // The block above has ended the folders' object by now, since both names can lead to one file.
    win::IniFile ini(LumidexSetupFileName);
    WriteInteger(ini, kSetup, "GridWidth", GetGridWidth());
    WriteInteger(ini, kSetup, "GridHeight", GetGridHeight());
    WriteInteger(ini, kSetup, "Zoom", GetZoom());
    WriteInteger(ini, kSetup, "Buffer", GetBuffer());
    // The getter has already turned the centimetres into pixels, the unit LoadFromIni expects to
    // find.
    WriteInteger(ini, kPrinter, "LeftMargin", GetLeftMargin());
    WriteInteger(ini, kPrinter, "TopMargin", GetTopMargin());
    WriteInteger(ini, kPrinter, "RightMargin", GetRightMargin());
    WriteInteger(ini, kPrinter, "BottomMargin", GetBottomMargin());
    WriteInteger(ini, kSetup, "SaveMode", GetSaveMode());
    WriteInteger(ini, kSetup, "CursorColor", BCursorColor->Color());
    WriteInteger(ini, kSetup, "CursorBrushColor", BCursorBrushColor->Color());
    WriteInteger(ini, kSetup, "Aim", ChkAim->isChecked() ? 1 : 0);
    WriteInteger(ini, kSetup, "AutoRecalc", GetAutoRecalc() ? 1 : 0);
    WriteInteger(ini, kSetup, "VirtualMode", GetVirtualMode() ? 1 : 0);
    WriteInteger(ini, kSetup, "VirtualWidth", GetVirtualWidth());
    WriteInteger(ini, kSetup, "VirtualHeight", GetVirtualHeight());
    ini.writeString(kSetup, QStringLiteral("ModulePath"), GetModulePath());
    ini.writeString(kSetup, QStringLiteral("RootPPD"), GetRootPPD());
    ini.flush();
}

void TSetupForm::Apply() {
    // Leaving the edit being typed makes it take its text.
    SEGridWidth->setFocus();
    // Moving the focus does nothing for SEGridWidth if it was the edit being typed in, so the spin
    // boxes are told to take their text. findChildren searches deeply and so reaches those inside
    // the group boxes.
    for (QSpinBox* spin : findChildren<QSpinBox*>())
        spin->interpretText();
    // The save comes before the close: if it throws, done is not reached and the window does not
    // report OK.
    SaveToIni();
    done(QDialog::Accepted);
}

void TSetupForm::AddFolder() {
    QString folder;
    if (!SelectDirDialog(folder, QString(), sdAllowCreate | sdPerformCreate, QString(), 0))
        return;
    // GetResourcePath drops trailing blank lines, so the new folder lands right under the last
    // one. In an empty box it becomes the first line and thereby ResourcePath. Only the box
    // changes here; the file waits for SaveToIni.
    QStringList lines = GetResourcePath();
    lines << folder;
    MResourcePath->setPlainText(lines.join(u'\n'));
}

bool TSetupForm::Execute() {
    // The guard has to be a named local: a temporary would be gone before ExecuteForm starts.
    const designer::TShownAs<TSetupForm> shown(SetupForm, this);
    return designer::ExecuteForm(*this, {btnApply->text(), btnCancel->text()});
}

bool TSetupForm::eventFilter(QObject* Watched, QEvent* Event) {
    // Qt lets a widget be painted only while its paint event is handled, so the painter is made
    // here. Returning true ends that event; the others take the usual way.
    if (Watched == PBCursor && Event->type() == QEvent::Paint) {
        QPainter painter(PBCursor);
        DrawCursorSample(painter, PBCursor->rect(), vcl::toQColor(BCursorColor->Color()),
                         vcl::toQColor(BCursorBrushColor->Color()), ChkAim->isChecked());
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

int TSetupForm::GetGridWidth() const {
    return SEGridWidth->value();
}
int TSetupForm::GetGridHeight() const {
    return SEGridHeight->value();
}
int TSetupForm::GetZoom() const {
    return SEZoom->value();
}
int TSetupForm::GetBuffer() const {
    return SEBuffer->value();
}
// The edit holds centimetres. Callers get pixels, as with the three margins below.
int TSetupForm::GetLeftMargin() const {
    return CmToPixels(HLeftMargin->Number());
}
int TSetupForm::GetTopMargin() const {
    return CmToPixels(HTopMargin->Number());
}
int TSetupForm::GetRightMargin() const {
    return CmToPixels(HRightMargin->Number());
}
int TSetupForm::GetBottomMargin() const {
    return CmToPixels(HBottomMargin->Number());
}
int TSetupForm::GetSaveMode() const {
    return rgSaveMode->ItemIndex();
}
// For an empty box split gives one empty string, which the loop removes, so the result is an empty
// list. Blank lines in the middle stay: A, blank, B, blank gives A, blank, B.
QStringList TSetupForm::GetResourcePath() const {
    QStringList lines = MResourcePath->toPlainText().split(u'\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}
QString TSetupForm::GetModulePath() const {
    return EModulePath->text();
}
QString TSetupForm::GetRootPPD() const {
    return ERootPPD->text();
}
bool TSetupForm::GetAutoRecalc() const {
    return ChkAutoRecalc->isChecked();
}
bool TSetupForm::GetVirtualMode() const {
    return ChkVirtualMode->isChecked();
}
// The size is given whatever ChkVirtualMode says, so it is kept and saved while the mode is off.
int TSetupForm::GetVirtualWidth() const {
    return HVirtualWidth->GetInteger();
}
int TSetupForm::GetVirtualHeight() const {
    return HVirtualHeight->GetInteger();
}
