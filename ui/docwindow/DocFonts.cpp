// The window and box fonts: the window font command drops the box fonts of the class and gives every
// box control the chosen font; the box font command gives it to the box being edited and, when the user
// agrees, to the other controls of the same printed box. Binding a document applies what is stored.
#include "ui/docwindow/DocFonts.h"

#include "core/startup/Startup.h"
#include "core/text/SystemRoutines.h"
#include "core/ui/ColumnsGrid.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "model/tree/GraphTable.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/Registry.h"
#include "ui/docwindow/DocShowForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Picks the controls that take the window font: value labels, memos and grids. ApplyFonts leaves
// other child widgets with the font they have.
bool fontsBoxControl(const QWidget* w) {
    return qobject_cast<const TExtLabelVar*>(w) || qobject_cast<const TExtMemo*>(w) ||
           qobject_cast<const TColumnsGrid*>(w);
}

// Labels keep a colour of their own; a memo's text colour is read from the WindowText role and any
// other control's from Text.
QColor fontsTextColour(const QWidget* w) {
    if (const auto* label = qobject_cast<const TExtLabelVar*>(w))
        return label->FontColor();
    if (qobject_cast<const TExtMemo*>(w))
        return w->palette().color(QPalette::WindowText);
    return w->palette().color(QPalette::Text);
}

void fontsSetTextColour(QWidget* w, const QColor& colour) {
    if (auto* label = qobject_cast<TExtLabelVar*>(w)) {
        label->SetFontColor(colour);
        return;
    }
    // Both roles are set because fontsTextColour reads one for memos and the other for grids;
    // setting a single role would leave one of the two showing its old colour.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

// Value labels and memos remember the colour they show without highlight; other controls count black.
QColor fontsNormalColour(const QWidget* w) {
    // A label or memo with no remembered colour answers with the one it shows now, so it counts as
    // not highlighted.
    if (const auto* label = qobject_cast<const TExtLabelVar*>(w))
        return label->NormalFontColor().isValid() ? label->NormalFontColor() : label->FontColor();
    if (qobject_cast<const TExtMemo*>(w)) {
        const QVariant normal = w->property("NormalFontColor");
        return normal.isValid() ? normal.value<QColor>() : fontsTextColour(w);
    }
    return Qt::black;
}

// Labels have a setter and memos use a dynamic property, the same one fontsNormalColour reads; for
// other controls nothing is stored.
void fontsSetNormalColour(QWidget* w, const QColor& colour) {
    if (auto* label = qobject_cast<TExtLabelVar*>(w))
        label->SetNormalFontColor(colour);
    else if (qobject_cast<TExtMemo*>(w))
        w->setProperty("NormalFontColor", colour);
}

// A stored font: the control shows it in its colour, which is also its colour without highlight.
void fontsApplyStored(QWidget* w, const QFont& font, const QColor& colour) {
    w->setFont(font);
    fontsSetTextColour(w, colour);
    fontsSetNormalColour(w, colour);
}

}  // namespace

// Holds the function that asks for a font. It is returned by reference, so it can be replaced, and
// the font commands test it for being empty before they call it.
std::function<bool(QWidget*, QFont&, QColor&)>& FontDialogRunner() {
    static std::function<bool(QWidget*, QFont&, QColor&)> runner = [](QWidget* parent, QFont& font, QColor& colour) {
        return RunFontDialog(parent, font, colour);
    };
    return runner;
}

// Shows the font and colour choice starting from the values passed in. Both are written only on
// OK; after a cancel the caller's font and colour are as before.
bool RunFontDialog(QWidget* parent, QFont& font, QColor& colour) {
    // The platform's font choice with the colour list of the system's font dialog beside it.
    static const std::pair<const char16_t*, QColor> kColours[] = {
        {u"Черный", QColor(0, 0, 0)},          {u"Темно-бордовый", QColor(128, 0, 0)},
        {u"Зеленый", QColor(0, 128, 0)},       {u"Оливковый", QColor(128, 128, 0)},
        {u"Темно-синий", QColor(0, 0, 128)},   {u"Фиолетовый", QColor(128, 0, 128)},
        {u"Сине-зеленый", QColor(0, 128, 128)}, {u"Серый", QColor(128, 128, 128)},
        {u"Серебряный", QColor(192, 192, 192)}, {u"Красный", QColor(255, 0, 0)},
        {u"Лимонный", QColor(0, 255, 0)},      {u"Желтый", QColor(255, 255, 0)},
        {u"Синий", QColor(0, 0, 255)},         {u"Фуксия", QColor(255, 0, 255)},
        {u"Голубой", QColor(0, 255, 255)},     {u"Белый", QColor(255, 255, 255)}};
    QDialog dialog(parent);
    dialog.setObjectName(u"FontDialog"_s);
    dialog.setWindowTitle(u"Шрифт"_s);
    auto* layout = new QVBoxLayout(&dialog);
    auto* fonts = new QFontDialog(font, &dialog);
    // QFontDialog is a window by default; the Widget flag makes it an ordinary child that fits
    // into the layout. Embedding also needs Qt's own dialog instead of the native one, and its
    // buttons are hidden because this dialog has its own.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
    layout->addWidget(fonts);
    auto* colours = new QComboBox(&dialog);
    colours->setObjectName(u"cbColor"_s);
    for (const auto& [name, value] : kColours) {
        QPixmap swatch(16, 12);
        swatch.fill(value);
        colours->addItem(QIcon(swatch), QString::fromUtf16(name), value);
    }
    // Going through rgb() drops transparency, so a half-transparent red still finds the red entry;
    // an invalid colour selects black.
    int current = colours->findData(colour.isValid() ? QColor(colour.rgb()) : QColor(Qt::black));
    // A colour outside the list, such as 10, 20, 30, gets an entry of its own, so pressing OK
    // without touching the list keeps it.
    if (current < 0) {
        colours->addItem(u"Другой"_s, colour);
        current = colours->count() - 1;
    }
    colours->setCurrentIndex(current);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u"Цвет:"_s, &dialog));
    row->addWidget(colours, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"Отмена"_s, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (vcl::execDialog(dialog, {u"FontDialog"_s, dialog.windowTitle(), font.family(), {u"OK"_s, u"Отмена"_s}, {}, {}}) !=
        QDialog::Accepted)
        return false;
    font = fonts->currentFont();
    colour = colours->currentData().value<QColor>();
    return true;
}

// Gives the source of the font settings, replaceable like the dialog runner. Callers must allow
// both for an empty function and for a null store returned by it.
std::function<win::RegistryIniFile*()>& FontStore() {
    static std::function<win::RegistryIniFile*()> store = [] { return ProgramRegIni(); };
    return store;
}

// One section per window class: the entry named after the class holds the window font, the others
// are named after controls and hold box fonts.
QString FontSection(const QString& className) {
    return u"FONT\\"_s + className;
}

QString StoredFontText(const QFont& font, const QColor& colour) {
    QString text;
    FontToText(font, vcl::fromQColor(colour), nullptr, text);
    return text;
}

// Reads a stored font into copies and hands them over only if the text has a name and whole
// numbers for colour and height. Empty text, or a height such as "abc", returns false and leaves
// the caller's values alone.
bool ReadStoredFont(const QString& text, QFont& font, QColor& colour) {
    rtl::StringList entries;
    QFont read = font;
    int value = 0;
    TextToFont(text, read, value, &entries);
    bool colourOk = false;
    bool heightOk = false;
    // Only the ok flags matter here: the colour itself comes from TextToFont, and this tells a
    // stored 0 from a missing or unreadable entry.
    entries.value(u"COLOR"_s).trimmed().toInt(&colourOk);
    entries.value(u"HEIGHT"_s).trimmed().toInt(&heightOk);
    if (entries.value(u"NAME"_s).trimmed().isEmpty() || !colourOk || !heightOk)
        return false;
    font = read;
    colour = vcl::toQColor(value);
    return true;
}

// Applies the window font to all box controls first and the separate box fonts after it, so a box
// with its own entry ends up with that one. Without a store nothing changes.
void TDocShowForm::ApplyFonts() {
    win::RegistryIniFile* store = FontStore() ? FontStore()() : nullptr;
    if (!store)
        return;
    try {
        const QString section = FontSection(ClassName());
        QFont windowFont = font();
        QColor windowColour;
        // An unreadable window font skips this step alone; box fonts are still applied below.
        if (ReadStoredFont(store->readString(section, ClassName(), QString()), windowFont, windowColour))
            for (QWidget* w : findChildren<QWidget*>())
                if (fontsBoxControl(w))
                    fontsApplyStored(w, windowFont, windowColour);
        for (const QString& key : store->readSection(section)) {
            // The window font lies in the same section and is not a control; the comparison
            // ignores case, as registry names do.
            if (key.compare(ClassName(), Qt::CaseInsensitive) == 0)
                continue;
            auto* control = findChild<QWidget*>(key);
            // An entry may name a control this window does not have; it is passed over and stays
            // stored.
            if (!control)
                continue;
            QFont boxFont = control->font();
            QColor boxColour;
            if (!ReadStoredFont(store->readString(section, key, QString()), boxFont, boxColour))
                continue;
            fontsApplyStored(control, boxFont, boxColour);
        }
    } catch (...) {
        // Fonts that cannot be read leave the designed ones.
    }
}

// The dialog opens with the stored window font if it can be read, otherwise with the font of the
// current control, and failing that with the window's own.
void TDocShowForm::ChooseWindowFont() {
    try {
        win::RegistryIniFile* store = FontStore() ? FontStore()() : nullptr;
        const QString section = FontSection(ClassName());
        QWidget* active = CurrentControl();
        QFont chosen = active ? active->font() : font();
        QColor colour = active ? fontsTextColour(active) : QColor(Qt::black);
        if (store) {
            QFont stored = chosen;
            QColor storedColour;
            if (ReadStoredFont(store->readString(section, ClassName(), QString()), stored, storedColour)) {
                chosen = stored;
                colour = storedColour;
            }
        }
        if (!FontDialogRunner() || !FontDialogRunner()(this, chosen, colour) || !store)
            return;
        // Every entry of the section goes, box fonts included; otherwise ApplyFonts would lay the
        // old box fonts over the new window font.
        for (const QString& key : store->readSection(section))
            store->deleteKey(section, key);
        store->writeString(section, ClassName(), StoredFontText(chosen, colour));
        // Reads back the entry just written, so the window shows exactly what the next binding
        // will show.
        ApplyFonts();
    } catch (...) {
        // A font that cannot be stored changes nothing.
    }
}

// Asks for a font starting from the current box, collects the other controls of the same printed
// box, and gives the choice to the box and, after a yes, to the others. Each is also stored under
// its control's name.
void TDocShowForm::ChooseBoxFont(QObject*) {
    try {
        QWidget* box = CurrentControl();
        if (!box)
            return;
        QFont chosen = box->font();
        QColor colour = fontsTextColour(box);
        if (!FontDialogRunner() || !FontDialogRunner()(this, chosen, colour))
            return;
        win::RegistryIniFile* store = FontStore() ? FontStore()() : nullptr;
        const QString section = FontSection(ClassName());
        const auto give = [&](QWidget* control) {
            if (!control)
                return;
            // Must be compared before any colour is set. A label shown red over a normal black is
            // highlighted: with blue chosen it stays red for now, and blue becomes its colour once
            // the highlight ends.
            const bool showsNormal = fontsTextColour(control) == fontsNormalColour(control);
            control->setFont(chosen);
            fontsSetTextColour(control, showsNormal ? colour : fontsTextColour(control));
            fontsSetNormalColour(control, colour);
            if (store)
                store->writeString(section, control->objectName(), StoredFontText(chosen, colour));
        };
        // The other controls of the printed box: order numbers walked down to 0, then up to 10000, each
        // way up to the first value of another box number.
        QList<QWidget*> siblings;
        TArcDocument* doc = CurrentDocument();
        // The value being edited comes first, then the current table; with neither, no other
        // controls are looked for and no question is asked.
        TGraphMain* current = EditedValue() ? static_cast<TGraphMain*>(EditedValue()) : FCurrentTable;
        if (doc && current) {
            const int start = current->GetModeCode();
            const QString boxNumber = current->GetBoxNumber();
            for (const int step : {-1, 1}) {
                // From 120 the first pass tries 119, 118 and so on, the second 121, 122 and so on.
                // Numbers without a value are skipped, so gaps in the numbering do not end the
                // walk.
                for (int n = start + step; n >= 0 && n <= 10000; n += step) {
                    TGraphMain* value = doc->FindValue(QString::number(n), 1);
                    if (!value)
                        continue;
                    if (value->GetBoxNumber() != boxNumber)
                        break;
                    if (value == current)
                        continue;
                    // Controls are found by name, "dbe" followed by the field name; a control
                    // already listed is not added twice, and the box itself is left out because it
                    // gets the font separately.
                    if (auto* control = findChild<QWidget*>(u"dbe"_s + value->StoredFieldName());
                        control && control != box && !siblings.contains(control))
                        siblings << control;
                }
            }
        }
        // The question is asked only when there are other controls to change.
        const bool all = !siblings.isEmpty() &&
                         rtl::ask(rtl::DlgKind::Confirmation, u"Вопрос"_s,
                                  u"В этой графе есть еще поля, сменить шрифт на такой же и для них?"_s,
                                  rtl::mbYes | rtl::mbNo) == rtl::mrYes;
        // The focused widget may be an editor over the box rather than the box itself; it gets the
        // font at once, but no colour, and nothing is stored for it.
        if (QWidget* active = QApplication::focusWidget(); active && isAncestorOf(active) && active != box)
            active->setFont(chosen);
        give(box);
        if (all)
            for (QWidget* sibling : siblings)
                give(sibling);
    } catch (...) {
        // The font stays as it was.
    }
}
