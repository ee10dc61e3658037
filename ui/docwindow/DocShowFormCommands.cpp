// The commands every editor window carries besides its own: the menu items and toolbar buttons built
// from the resource lists 10600 on and 10700 on, filtered by the document kind, the user's rights and the
// settings, all calling the window's command dispatcher with their tag.
#include "ui/docwindow/DocShowForm.h"

#include "core/base/DocKinds.h"
#include "core/data/AdminModule.h"
#include "core/settings/Settings.h"
#include "core/text/ResourceText.h"
#include "platform/vcl/Component.h"

#include <QAction>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kMenuListFirst = 10600;
constexpr int kToolbarListFirst = 10700;

// The lines of a resource list, up to the first blank one.
QStringList commandResourceList(int first) {
    QStringList lines;
    for (int id = first; HasResourceText(id) && !ResourceText(id).trimmed().isEmpty(); ++id)
        lines << ResourceText(id);
    return lines;
}

// The program's pictures of the toolbar's glyph names: the toolkit's standard ones where one fits;
// a name without one leaves the button its caption.
QIcon commandGlyph(const QString& name, const QStyle* style) {
    static const QHash<QString, QStyle::StandardPixmap> kGlyphs = {
        {u"PP_COMM"_s, QStyle::SP_DriveNetIcon},
        {u"PP_CLOSE"_s, QStyle::SP_DialogCloseButton},
        {u"PP_PRINT"_s, QStyle::SP_FileDialogContentsView},
        {u"PP_PLIST"_s, QStyle::SP_FileDialogDetailedView},
        {u"PP_GRAPH"_s, QStyle::SP_ArrowRight},
        {u"PP_TODSK"_s, QStyle::SP_DialogSaveButton},
        {u"PP_ELCOPY"_s, QStyle::SP_DriveFDIcon},
        {u"PP_KGTD"_s, QStyle::SP_DialogApplyButton},
        {u"PP_UKGTD"_s, QStyle::SP_BrowserReload},
        {u"PP_UKGTD2"_s, QStyle::SP_ArrowUp},
        {u"PP_CONST"_s, QStyle::SP_FileDialogListView},
        {u"PP_CALC"_s, QStyle::SP_ComputerIcon},
        {u"PP_VCALC"_s, QStyle::SP_DesktopIcon},
        {u"STARTBUTTON"_s, QStyle::SP_MessageBoxQuestion},
    };
    const auto found = kGlyphs.constFind(name.trimmed().toUpper());
    if (found == kGlyphs.constEnd())
        return QIcon();
    // A standard picture is read from its image files each time it is asked for: each is read once a
    // style, not for every window that opens. The pictures are never destroyed, since a static's
    // destruction comes after the application object's, which their pixmaps need.
    static auto* made = new QHash<QString, QIcon>;
    const QString key = style->name() + u'/' + QString::number(int(*found));
    auto icon = made->constFind(key);
    if (icon == made->constEnd())
        icon = made->insert(key, style->standardIcon(*found));
    return *icon;
}

}  // namespace

QKeySequence CommandShortcut(const QString& field) {
    QString f = field.trimmed().toUpper();
    if (f.isEmpty())
        return {};
    int modifiers = 0;
    if (f.startsWith(u'C')) {
        modifiers |= Qt::ControlModifier;
        f.remove(0, 1);
    }
    if (f.startsWith(u'S')) {
        modifiers |= Qt::ShiftModifier;
        f.remove(0, 1);
    }
    int key = 0;
    bool ok = false;
    if (f.startsWith(u'F')) {
        const int n = f.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 12)
            key = Qt::Key_F1 + n - 1;
    } else {
        const int code = f.toInt(&ok);
        // Virtual-key codes: F1 to F12, letters and digits as they stand.
        if (ok && code >= 112 && code <= 123)
            key = Qt::Key_F1 + code - 112;
        else if (ok && ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')))
            key = code;
    }
    return key ? QKeySequence(key | modifiers) : QKeySequence();
}

int TDocShowForm::CommandVisibility(int tag) const {
    const auto kind = uint8_t(FDocKind);
    switch (tag) {
        case 2:
        case 3:
            return CanPrintDocKind(kind) && dmAdmin().HasRight(arPrint) ? 1 : 0;
        case 6:
            return CanConvertDocKind(kind) && dmAdmin().HasRight(arConvert) ? 1 : 0;
        case 15:
            return CanConvertDocKind(kind) && kind == 0 && Settings() &&
                           SettingOn(Settings()->SetGlobal->UseKGTD) &&
                           Settings()->IsCheckProgramAvailable()
                       ? 1
                       : 0;
        case 16:
        case 18:
            return kind == 0 && Settings() && SettingOn(Settings()->SetGlobal->UseUK) &&
                           AreCommSettingsComplete()
                       ? 1
                       : 0;
        case 11:
            return 0;
        case 13:
            return -1;
        case 14:
            return GoodsPerSheet(kind) != 0 ? 1 : 0;
        default:
            return 1;
    }
}

void TDocShowForm::BuildMenuItems() {
    if (!FMainMenu)
        return;
    prepareBackMenu();
    for (const QString& line : commandResourceList(kMenuListFirst)) {
        const QStringList f = line.split(u';');
        auto* parent = vcl::findComponentAs<QMenu>(this, f.value(0));
        if (!parent)
            continue;
        const int tag = f.value(4).trimmed().toInt();
        const int visibility = CommandVisibility(tag);
        if (visibility < 0)
            continue;
        const QString caption = f.value(2);
        QAction* item = caption == u"-" ? parent->addSeparator() : parent->addAction(caption);
        if (!f.value(1).isEmpty())
            item->setObjectName(f.value(1));
        if (const QKeySequence keys = CommandShortcut(f.value(3)); !keys.isEmpty())
            item->setShortcut(keys);
        vcl::setTag(item, tag);
        item->setVisible(visibility > 0);
        if (tag != 0 && caption != u"-")
            QObject::connect(item, &QAction::triggered, this, [this, tag] { CommandClick(tag); });
        if (tag == 4)
            FCloseMenuItem = item;
    }
}

void TDocShowForm::BuildToolbar() {
    if (!FSpeedBar)
        return;
    FSpeedBar->setOrientation(Qt::Vertical);
    auto addButton = [this](const QString& name, const QString& glyph, int tag, const QString& caption,
                            const QString& hint) {
        auto* button = new QToolButton(FSpeedBar);
        button->setObjectName(name);
        button->setText(caption);
        button->setToolTip(hint);
        if (const QIcon icon = commandGlyph(glyph, style()); !icon.isNull()) {
            button->setIcon(icon);
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        vcl::setTag(button, tag);
        QAction* place = FSpeedBar->addWidget(button);
        if (tag == 12) {
            // The dispatcher turns the communications button down and up itself: the click's own toggle
            // is taken back first.
            button->setCheckable(true);
            QObject::connect(button, &QToolButton::clicked, button,
                             [button] { button->setChecked(!button->isChecked()); });
        }
        if (tag != 0)
            QObject::connect(button, &QToolButton::clicked, this, [this, tag] { CommandClick(tag); });
        return std::pair{button, place};
    };
    for (const QString& line : commandResourceList(kToolbarListFirst)) {
        const QStringList f = line.split(u';');
        const int tag = f.value(2).trimmed().toInt();
        QString hint = f.value(3);
        if (!f.value(4).isEmpty())
            hint += u'|' + f.value(4);
        if (tag == 18)
            hint =
                u"отправка электронной копии ГТД на присвоение условного номера СЕРВЕРОМ ТАМОЖЕННЫХ ЗАПРОСОВ"_s;
        else if (tag == 16)
            hint = u"Удалённая проверка ГТД без присвоения номера"_s;
        auto [button, place] = addButton(f.value(0), f.value(1), tag, f.value(3), hint);
        // A hidden button leaves no gap: the toolbar lays out only the visible ones.
        place->setVisible(CommandVisibility(tag) > 0);
        if (tag == 4)
            FCloseButton = button;
        if (tag == 12)
            FCommButton = button;
    }
    auto [debug, place] = addButton(u"btnDebug"_s, u"STARTBUTTON"_s, -999, u"?"_s, u"Отладка"_s);
    place->setVisible(false);
}
