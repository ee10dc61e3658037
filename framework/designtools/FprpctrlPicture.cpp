// Picture fields in the inspector: the picture file and its bytes stored in the document, saving,
// copying and pasting, cropping to the part shown, conversion between BMP, GIF and JPEG, the transparent
// colour, the overlay mode and the four-colour gradient.
#include "framework/designtools/Fprpctrl.h"

#include "framework/designer/DesignerControls.h"
#include "framework/designtools/Gradient.h"
#include "framework/designtools/fgrad.h"
#include "framework/fields/PictureSize.h"
#include "framework/render/Uqorgrf.h"
#include "framework/tools/Uhandy.h"
#include "framework/values/Fresour.h"
#include "framework/values/Uclp.h"
#include "framework/values/Uresour.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ColorDialog.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>
#include <QToolButton>

using designer::Named;

namespace {

// Data holds the picture's bytes, Format the number of the picture's format, and Bitmap the
// reference to the picture file. Whether Data exists, not what it contains, decides if the picture
// counts as stored in the document.
const QString kData = QStringLiteral("Data");
const QString kFormat = QStringLiteral("Format");
const QString kBitmap = QStringLiteral("Bitmap");

// The format the bytes are in by their signature; BMP when none matches.
qor::TPictureFormat FormatOfBytes(const QByteArray& bytes) {
    if (bytes.startsWith("GIF8"))
        return qor::pfGIF;
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return qor::pfJPEG;
    return qor::pfBitmap;
}

QByteArray FileBytes(const QString& realPath) {
    QFile file(realPath);
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::FileOpenError(realPath, file.errorString());
    return file.readAll();
}

// Written whole or not at all.
void WriteFile(const QString& realPath, const QByteArray& bytes) {
    QSaveFile file(realPath);
    // The order counts: commit comes last and is reached only when the full byte count was
    // written. On an earlier failure the uncommitted QSaveFile is discarded, so a file already at
    // that path keeps its old content.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw rtl::FileCreateError(realPath, file.errorString());
}

// The picture of BMP bytes; the picture layer's error for any other data.
std::unique_ptr<vcl::Bitmap> ReadBMP(QBuffer& data) {
    std::unique_ptr<vcl::Bitmap> picture = qorGetBMPStreamBMP(data);
    if (!picture)
        throw EInvalidGraphic(QStringLiteral("BMP"));
    return picture;
}

using Converter = void (*)(QBuffer&);

// The converter from one format to another (nullptr for the same one).
Converter ConverterOf(int from, int to) {
    // Rows are the source format and columns the target, numbered 0 for BMP, 1 for GIF and 2 for
    // JPEG: table[1][2] turns GIF into JPEG. The diagonal is empty because there is nothing to
    // convert. The same numbers index kExtensions and the convert menu and are written to Format,
    // so a change of order has to be made in all of them.
    static const Converter table[3][3] = {
        {nullptr, qorBMPStreamToGIFStream, qorBMPStreamToJPGStream},
        {qorGIFStreamToBMPStream, nullptr, qorGIFStreamToJPGStream},
        {qorJPGStreamToBMPStream, qorJPGStreamToGIFStream, nullptr},
    };
    // Format is read from the document and may hold any number, so both indexes are checked before
    // the lookup; a number outside 0 to 2 gives nullptr, the same answer as equal formats.
    return from >= 0 && from < 3 && to >= 0 && to < 3 ? table[from][to] : nullptr;
}

const char* const kExtensions[] = {".bmp", ".gif", ".jpg"};

}  // namespace

const std::vector<std::pair<QString, int>>& TPropertyControlForm::OverlayModes() {
    static const std::vector<std::pair<QString, int>> modes = {
        {QStringLiteral("Картинка"), 0x00CC0020},
        {QStringLiteral("Картинка ИЛИ Подложка"), 0x00EE0086},
        {QStringLiteral("Картинка И Подложка "), 0x008800C6},
        {QStringLiteral("Картинка ЧЕРЕЗ Подложку"), 0x00660046},
        {QStringLiteral("Картика И НЕ Подложка"), 0x00440328},
        {QStringLiteral("НЕ Картинка"), 0x00330008},
        {QStringLiteral("НЕ Картинка И НЕ Подложка"), 0x001100A6},
        {QStringLiteral("НЕ Картинка ИЛИ Подложка"), 0x00BB0226},
    };
    return modes;
}

void TPropertyControlForm::CreatePicturePanel() {
    QWidget* p = PicturePanel;
    BOpenPicture = NewButton(p, "BOpenPicture", QStringLiteral("О"), QStringLiteral("Открыть картинку..."));
    BStore =
        NewButton(p, "BStore", QStringLiteral("Д"), QStringLiteral("Хранить картинку в документе"), true);
    BSavePicture = NewButton(p, "BSavePicture", QStringLiteral("С"), QStringLiteral("Сохранить картинку..."));
    BTransparent = NewButton(p, "BTransparent", QStringLiteral("П"), QStringLiteral("Прозрачный цвет..."));
    BCopyPicture = NewButton(p, "BCopyPicture", QStringLiteral("К"), QStringLiteral("Копировать"));
    BPastePicture = NewButton(p, "BPastePicture", QStringLiteral("В"), QStringLiteral("Вставить"));
    BCropPicture =
        NewButton(p, "BCropPicture", QStringLiteral("Ч"), QStringLiteral("Обрезать по видимой части"));
    BGradient = NewButton(p, "BGradient", QStringLiteral("Г"), QStringLiteral("Градиент..."));
    HBitmapLeft = designer::NumberEdit(p, "HBitmapLeft", QStringLiteral("%.0f"), -1000000, 1000000, 1);
    HBitmapTop = designer::NumberEdit(p, "HBitmapTop", QStringLiteral("%.0f"), -1000000, 1000000, 1);
    CBCrop = Named(new QCheckBox(QStringLiteral("Часть"), p), "CBCrop");
    auto* row = new QHBoxLayout(p);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(1);
    for (QWidget* w : std::initializer_list<QWidget*>{BOpenPicture, BStore, BSavePicture, BTransparent,
                                                      BCopyPicture, BPastePicture, BCropPicture, BGradient,
                                                      HBitmapLeft, HBitmapTop, CBCrop})
        row->addWidget(w);

    // The commands that read or write files or decode picture bytes run inside Guarded, since
    // FileOpenError, FileCreateError or EInvalidGraphic can start in them. The transparent colour,
    // the gradient, the crop box and the offsets are called directly.
    connect(BOpenPicture, &QToolButton::clicked, this, [this] { Guarded([this] { OpenPicture(); }); });
    connect(BStore, &QToolButton::clicked, this, [this] { Guarded([this] { StorePicture(); }); });
    connect(BSavePicture, &QToolButton::clicked, this, [this] { Guarded([this] { SavePicture(); }); });
    connect(BTransparent, &QToolButton::clicked, this, [this] { Transparent(); });
    connect(BCopyPicture, &QToolButton::clicked, this, [this] { Guarded([this] { CopyPicture(); }); });
    connect(BPastePicture, &QToolButton::clicked, this, [this] { Guarded([this] { PastePicture(); }); });
    connect(BCropPicture, &QToolButton::clicked, this, [this] { Guarded([this] { CropPicture(); }); });
    connect(BGradient, &QToolButton::clicked, this, [this] { Gradient(); });
    // clicked reports the user's action and not setChecked, so DisplayPicturePanel can set the box
    // from the document without writing Crop back.
    connect(CBCrop, &QCheckBox::clicked, this, [this] { CropBox(); });
    HBitmapLeft->OnChange = [this](QObject*) { BitmapOffset(HBitmapLeft, QStringLiteral("BitmapLeft")); };
    HBitmapTop->OnChange = [this](QObject*) { BitmapOffset(HBitmapTop, QStringLiteral("BitmapTop")); };
}

void TPropertyControlForm::CreatePictureMenu() {
    QMenu* m = PictureMenu;
    m->addAction(QStringLiteral("Прозрачный цвет..."), this, [this] { Transparent(); });
    m->addAction(QStringLiteral("Открыть картинку..."), this, [this] { Guarded([this] { OpenPicture(); }); });
    miStore = m->addAction(QStringLiteral("Хранить картинку в документе"));
    miStore->setCheckable(true);
    connect(miStore, &QAction::triggered, this, [this] {
        // toggle() changes the button's state without emitting clicked, so StorePicture has to be
        // called here and runs once, not twice.
        BStore->toggle();
        Guarded([this] { StorePicture(); });
    });
    QMenu* convert = m->addMenu(QStringLiteral("Конвертировать в"));
    const QString formats[] = {QStringLiteral("BMP"), QStringLiteral("GIF"), QStringLiteral("JPG")};
    for (int t = 0; t < 3; ++t)
        convert->addAction(formats[t], this, [this, t] { Guarded([this, t] { Convert(t); }); });
    m->addAction(QStringLiteral("Сохранить картинку..."), this,
                 [this] { Guarded([this] { SavePicture(); }); });
    m->addSeparator();
    m->addAction(QStringLiteral("Копировать"), this, [this] { Guarded([this] { CopyPicture(); }); });
    m->addAction(QStringLiteral("Вставить"), this, [this] { Guarded([this] { PastePicture(); }); });
    m->addSeparator();
    m->addAction(QStringLiteral("Показывать часть..."));
    QMenu* overlay = m->addMenu(QStringLiteral("Наложение"));
    for (const auto& [caption, code] : OverlayModes())
        overlay->addAction(caption, this, [this, code = code] { Overlay(code); });
    m->addAction(QStringLiteral("Градиент..."), this, [this] { Gradient(); });
}

void TPropertyControlForm::DisplayPicturePanel() {
    // Fills the controls from the current field, which must be set. The save button needs both
    // properties: SavePicture takes its bytes from Data and its proposed name from Bitmap.
    const bool stored = fld_->GetFldPrp(kData) != nullptr;
    BStore->setChecked(stored);
    BSavePicture->setVisible(stored && fld_->GetFldPrp(kBitmap));
    HBitmapLeft->SetNumber(GetIProperty(QStringLiteral("BitmapLeft")));
    HBitmapTop->SetNumber(GetIProperty(QStringLiteral("BitmapTop")));
    CBCrop->setChecked(GetIProperty(QStringLiteral("Crop")) != 0);
}

// Null when there is no field or the field has no Data, so one test of the result tells the
// commands both that a field is there and that its picture is stored.
QBuffer* TPropertyControlForm::Data() const {
    TVarValue* data = fld_ ? fld_->GetFldPrp(kData) : nullptr;
    return data ? data->RAsBinary() : nullptr;
}

void TPropertyControlForm::SetData(const QByteArray& Bytes) {
    // fld_ must be set. A field without Data gets a binary property first, so the same call serves
    // to start storing and to replace the bytes.
    TVarValue* data = fld_->GetFldPrp(kData);
    if (!data)
        data = fld_->GetFldPrps(fld_->cmdCFP(kData, typBinary, nullptr));
    QBuffer bytes;
    bytes.setData(Bytes);
    bytes.open(QIODevice::ReadOnly);
    data->WAsBinary(bytes);
}

void TPropertyControlForm::OpenPicture() {
    if (!fld_)
        return;
    const QString ext = QStringLiteral("bmp"), title = QStringLiteral("Картинка");
    const QString reference = fld_->GetFldPrp(kBitmap) ? ReplaceResource(GetSProperty(kBitmap), ext, title)
                                                       : AddResource(ext, title);
    AppendSProperty(kBitmap, reference);
    NotifyClients({kBitmap}, true, false, true);
    if (fld_->GetFldPrp(kData)) {
        // The stored bytes follow the new file.
        DeleteProperty(kData);
        // StorePicture is a switch: with Data present it would remove the bytes and stop. Data is
        // deleted first so that this call takes the branch that reads the new file, which it finds
        // through the Bitmap reference written above.
        StorePicture();
    }
}

void TPropertyControlForm::StorePicture() {
    if (!fld_)
        return;
    if (fld_->GetFldPrp(kData)) {
        DeleteProperty(kData);
    } else {
        // Data is created empty before the file is looked for, so the picture counts as stored
        // even when no file is found; the bytes can then come from PastePicture or the gradient,
        // which need Data to exist.
        SetData(QByteArray());
        const QString file = GetResource(GetSProperty(kBitmap));
        const QString real = designer::Resolved(file);
        if (!file.isEmpty() && QFileInfo(real).isFile()) {
            const QByteArray bytes = FileBytes(real);
            SetData(bytes);
            // A name of neither kind says nothing of the bytes: they say what they are.
            const qor::TPictureFormat byName = qor::PictureFormatOfName(file);
            // A name that tells GIF or JPEG decides by itself; otherwise the signature is
            // consulted. A GIF file named logo.bmp is therefore stored with Format GIF.
            AppendIProperty(kFormat, byName != qor::pfBitmap ? byName : FormatOfBytes(bytes));
        }
    }
    NotifyClients({kData, kFormat}, true, true, true);
}

void TPropertyControlForm::SavePicture() {
    if (!fld_)
        return;
    const QString proposed = GetResource(GetSProperty(kBitmap));
    const QString chosen = designer::SaveFileName(this, QStringLiteral("Картинки BMP|*.bmp"),
                                                  QStringLiteral("bmp"), QString(), nullptr, proposed);
    if (chosen.isEmpty())
        return;
    if (QBuffer* data = Data())
        WriteFile(designer::Resolved(chosen), data->data());
}

void TPropertyControlForm::Transparent() {
    if (!fld_)
        return;
    const QString name = QStringLiteral("Transparent");
    vcl::Color color = fld_->GetFldPrp(name) ? GetIProperty(name) : 0xFFFFFF;
    // When the dialog returns false the property is removed, which also clears a transparent
    // colour set earlier; clients are told in both cases.
    if (vcl::ColorDialog(color, this))
        AppendIProperty(name, color);
    else
        DeleteProperty(name);
    NotifyClients({name}, true, false, true);
}

void TPropertyControlForm::CopyPicture() {
    QBuffer* data = Data();
    // Data is tested first, so Format is read only when a field exists. GIF and JPEG are refused
    // because ReadBMP decodes BMP bytes alone.
    if (!data || GetIProperty(kFormat) != qor::pfBitmap)
        return;
    PictureToClipboard(ReadBMP(*data)->image());
}

void TPropertyControlForm::PastePicture() {
    // Paste replaces bytes already stored and does not begin storing: without Data it does
    // nothing.
    if (!Data())
        return;
    vcl::Bitmap picture;
    picture.setImage(ClipboardPicture());
    SetData(qorBMPBytes(picture));
    AppendIProperty(QStringLiteral("BitmapWidth"), picture.width());
    AppendIProperty(QStringLiteral("BitmapHeight"), picture.height());
    // qorBMPBytes made the new bytes, so Format has to become BMP even if the old ones were GIF or
    // JPEG; otherwise Convert would choose the wrong converter.
    AppendIProperty(kFormat, qor::pfBitmap);
    FlushBitmapCache();
    NotifyClients({kData, kFormat, QStringLiteral("BitmapWidth"), QStringLiteral("BitmapHeight")}, true,
                  false, true);
}

void TPropertyControlForm::CropPicture() {
    QBuffer* data = Data();
    if (!data)
        return;
    const std::unique_ptr<vcl::Bitmap> picture = ReadBMP(*data);
    // BitmapLeft and BitmapTop say which picture point lies at the field's corner. With 10 and 5
    // and a field of 100 by 50, the source rectangle starts at (10, 5); in a picture 80 wide,
    // columns 10 to 79 land on 0 to 69 and columns 70 to 99 stay black.
    const int left = GetIProperty(QStringLiteral("BitmapLeft")),
              top = GetIProperty(QStringLiteral("BitmapTop"));
    const int width = GetIProperty(QStringLiteral("Width")), height = GetIProperty(QStringLiteral("Height"));
    // The part shown, moved to the corner; what lies outside the picture comes out black, as a resize
    // leaves new pixels.
    QImage cropped(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    cropped.fill(Qt::black);
    {
        // The painter lives in its own block so that it has finished with the image before
        // setImage takes it.
        QPainter painter(&cropped);
        painter.drawImage(QPoint(0, 0), picture->image(), QRect(left, top, width, height));
    }
    picture->setImage(cropped);
    SetData(qorBMPBytes(*picture));
    // The shown part now starts at the picture's own corner, so the offsets go back to 0; keeping
    // 10 and 5 would shift the cropped picture a second time.
    AppendIProperty(QStringLiteral("BitmapLeft"), 0);
    AppendIProperty(QStringLiteral("BitmapTop"), 0);
    AppendIProperty(QStringLiteral("BitmapWidth"), width);
    AppendIProperty(QStringLiteral("BitmapHeight"), height);
    FlushBitmapCache();
    NotifyClients({kData, QStringLiteral("BitmapLeft"), QStringLiteral("BitmapTop"),
                   QStringLiteral("BitmapWidth"), QStringLiteral("BitmapHeight")},
                  true, false, true);
}

void TPropertyControlForm::BitmapOffset(THandy* Edit, const QString& Name) {
    AppendIProperty(Name, Edit->GetInteger());
    NotifyClients({Name}, true, false, true);
}

void TPropertyControlForm::CropBox() {
    AppendIProperty(QStringLiteral("Crop"), CBCrop->isChecked() ? 1 : 0);
    NotifyClients({QStringLiteral("Crop")}, true, false, true);
}

void TPropertyControlForm::Convert(int Format) {
    if (!fld_)
        return;
    if (QBuffer* data = Data()) {
        if (const Converter convert = ConverterOf(GetIProperty(kFormat), Format)) {
            QBuffer bytes;
            // The conversion works on a separate buffer opened for reading and writing, since the
            // converter leaves its result in the buffer it was given. If it throws, Data and
            // Format are still the old pair.
            bytes.setData(data->data());
            bytes.open(QIODevice::ReadWrite);
            convert(bytes);
            SetData(bytes.data());
        }
        AppendIProperty(kFormat, Format);
        FlushBitmapCache();
        NotifyClients({kData, kFormat}, true, true, true);
        return;
    }
    // The reference as stored, lower-cased, taken for a path; the path resolver finds it whatever the
    // case of the file on this file system.
    QString name = GetSProperty(kBitmap).toLower();
    const QString real = designer::Resolved(name);
    if (name.isEmpty() || !QFileInfo(real).isFile())
        return;
    QByteArray bytes = FileBytes(real);
    QString target = real;
    // Looks for the old format by extension. With "pic.gif" and target 2, entry 1 matches,
    // table[1][2] converts the bytes and the name becomes "pic.jpg". A name that carries just the
    // target's extension matches nothing, and its bytes are written back unchanged.
    for (int from = 0; from < 3; ++from) {
        if (from == Format || !name.contains(QLatin1String(kExtensions[from])))
            continue;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadWrite);
        ConverterOf(from, Format)(buffer);
        bytes = buffer.data();
        name = designer::ChangeFileExt(name, QLatin1String(kExtensions[Format]));
        // The result goes into the directory of the file that was read, while name, which may be
        // relative, is what the Bitmap property gets. The old file stays.
        target = QFileInfo(real).absolutePath() + u'/' + designer::ExtractFileName(name);
        break;
    }
    // Writing comes before the properties, so a failed write leaves the field pointing at the old
    // file.
    WriteFile(target, bytes);
    AppendSProperty(kBitmap, name);
    AppendIProperty(kFormat, Format);
    FlushBitmapCache();
    NotifyClients({kBitmap, kFormat}, true, true, true);
}

void TPropertyControlForm::Overlay(int Code) {
    AppendIProperty(QStringLiteral("CopyMode"), Code);
    NotifyClients({QStringLiteral("CopyMode")}, true, false, true);
}

void TPropertyControlForm::Gradient() {
    if (!fld_)
        return;
    const QString names[] = {QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3"),
                             QStringLiteral("C4")};
    // Colours carry red in the low byte, so the defaults are white, red, green and blue.
    // GradientPicture places them top left, top right, bottom left and bottom right.
    const vcl::Color defaults[] = {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000};
    TGradForm form(this);
    TGradForm::TColors colors;
    for (size_t i = 0; i < 4; ++i)
        colors[i] = fld_->GetFldPrp(names[i]) ? GetIProperty(names[i]) : defaults[i];
    form.SetColors(colors);
    form.OnChange = [this, &names](const TGradForm::TColors& chosen) {
        for (size_t i = 0; i < 4; ++i)
            AppendIProperty(names[i], chosen[i]);
        const QStringList told = {names[0], names[1], names[2], names[3]};
        // Without Data the four colours alone are recorded. With it the gradient is also painted
        // at the field's size and replaces the stored bytes, and the bitmap size is set to match.
        if (!Data()) {
            NotifyClients(told, true, false, true);
            return;
        }
        const int width = GetIProperty(QStringLiteral("Width")),
                  height = GetIProperty(QStringLiteral("Height"));
        AppendIProperty(QStringLiteral("BitmapWidth"), width);
        AppendIProperty(QStringLiteral("BitmapHeight"), height);
        vcl::Bitmap picture;
        picture.setImage(qor::GradientPicture(width, height, chosen));
        SetData(qorBMPBytes(picture));
        NotifyClients(
            QStringList{kData, QStringLiteral("BitmapWidth"), QStringLiteral("BitmapHeight")} + told, true,
            false, true);
    };
    form.Execute();
}
