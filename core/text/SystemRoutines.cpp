/*
 * Wraps system services for the rest of the program: running commands, files by mask, registry
 * texts, fonts as text, temporary names, keyboard state, and the names of user and machine.
 * Folders given to the file routines pass through realQ before the disk is touched. The two
 * routines that run programs both rely on StartProcess but differ when it fails: one answers -1 at
 * once, the other asks the user and may start again. FontToText and TextToFont are counterparts
 * that share the keys NAME, COLOR, HEIGHT and STYLE.
 */
#include "core/text/SystemRoutines.h"

#include "core/text/ProcessRoutines.h"
#include "core/text/ResourceText.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Screen.h"
#include "platform/win/FileMask.h"
#include "platform/win/FileOps.h"
#include "platform/win/IniFile.h"
#include "platform/win/PathResolver.h"
#include "platform/win/TempFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// CopyFilesByMask passes resolved paths through here again when it recurses, so resolving a
// resolved path must give the same path.
QString realQ(const QString& stored) {
    return QString::fromStdString(win::resolvePath(stored.toStdString()));
}

// The closing separator is needed because sub-keys are appended directly.
const QString kProductKey = QStringLiteral("SOFTWARE\\Brightmoor\\Talvir\\");

void tell(const QString& text) {
    rtl::ask(rtl::DlgKind::Custom, QString(), text, rtl::mbOK);
}

QString styleText(const QFont& font) {
    QStringList names;
    if (font.bold())
        names << QStringLiteral("fsBold");
    if (font.italic())
        names << QStringLiteral("fsItalic");
    if (font.underline())
        names << QStringLiteral("fsUnderline");
    if (font.strikeOut())
        names << QStringLiteral("fsStrikeOut");
    return u'[' + names.join(u',') + u']';
}

// Each of the four styles is set or cleared, so one missing from the text is switched off:
// "[fsItalic]" on a bold font leaves it italic only.
void applyStyle(const QString& text, QFont& font) {
    QStringList names = text.trimmed().remove(u'[').remove(u']').split(u',', Qt::SkipEmptyParts);
    auto has = [&](const char* name) {
        for (const QString& n : names)
            if (n.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    font.setBold(has("fsBold"));
    font.setItalic(has("fsItalic"));
    font.setUnderline(has("fsUnderline"));
    font.setStrikeOut(has("fsStrikeOut"));
}

}  // namespace

// A failed start answers -1 without a message even with handleErrors, which covers only the exit
// code of a program that ran. That code is shown unsigned: -1 appears as 4294967295.
int RunCommandAndWait(const QString& program, const QStringList& args, bool handleErrors) {
    TProcessHandle handle = StartProcess(program, args, SW_SHOWNORMAL, QString());
    if (!handle)
        return -1;
    int code = handle->wait();
    if (code != 0 && handleErrors) {
        tell(QStringLiteral("Произошла ошибка в команде: ") + win::commandText(program, args));
        tell(QStringLiteral("Код ошибки ") + QString::number(quint32(code)));
    }
    return code;
}

// True means started, not finished. Only OK in the question repeats the start; any other answer
// ends the loop with false.
bool RunProgramWithRetry(const QString& program, const QStringList& args, int showMode, const QString& folder) {
    for (;;) {
        if (StartProcess(program, args, showMode, folder))
            return true;
        int code = LastStartError();
        QString question;
        int resource = code == 2 || code == 3   ? resStartFileNotFound
                       : code == 0 || code == 8 ? resStartOutOfMemory
                                                : 0;
        if (resource) {
            question = ResourceText(resource);
            if (question.indexOf(QStringLiteral("%s"), 1) > 0)
                question.replace(QStringLiteral("%s"), win::commandText(program, args));
        } else {
            question = QStringLiteral("Ошибка запуска № ") + QString::number(code);
        }
        question += QStringLiteral("\nПовторить?");
        if (rtl::ask(rtl::DlgKind::Error, QString(), question, rtl::mbOK | rtl::mbCancel, rtl::mrOk) !=
            rtl::mrOk)
            return false;
    }
}

bool DeleteFilesByMask(const QString& folder, const QString& mask) {
    QString dir = realQ(folder);
    bool all = true;
    for (const win::FolderEntry& e : win::matchingEntries(dir, mask)) {
        std::string path = (dir + u'/' + e.name).toStdString();
        // all stands last so that unlink is still tried on the files after a failure. A matching
        // folder is left in place but turns the answer to false.
        all = !e.isFolder && ::unlink(path.c_str()) == 0 && all;
    }
    return all;
}

// The first failure stops the work and leaves the files copied so far. The target folder is
// created even when nothing matches.
bool CopyFilesByMask(const QString& source, const QString& mask, const QString& target, bool recurse) {
    QString from = realQ(source);
    QString to = realQ(target);
    if (!QFileInfo(to).isDir() && !QDir().mkpath(to))
        return false;
    for (const win::FolderEntry& e : win::matchingEntries(from, mask)) {
        if (e.isFolder || !QFileInfo(from + u'/' + e.name).isFile())
            continue;
        try {
            win::copyFile((from + u'/' + e.name).toStdString(), (to + u'/' + e.name).toStdString());
        } catch (const win::FileError&) {
            return false;
        }
    }
    if (recurse) {
        // Listed again with * because subfolders need not match the mask: *.dbf would miss a
        // folder named ARCHIVE. Without the skip of . and .. the recursion would enter the same
        // folder again.
        for (const win::FolderEntry& e : win::matchingEntries(from, QStringLiteral("*"))) {
            if (!e.isFolder || e.name == u"." || e.name == u"..")
                continue;
            if (!CopyFilesByMask(from + u'/' + e.name, mask, to + u'/' + e.name, true))
                return false;
        }
    }
    return true;
}

void WriteRegistryString(const QString& subKey, const QString& valueName, const QString& text,
                         win::RegistryRoot root) {
    try {
        win::Registry::writeString(root, kProductKey + subKey, valueName, text);
    } catch (const std::exception&) {
        // A registry that cannot be written changes nothing the user could act on.
    }
}

void ReadRegistryString(const QString& subKey, const QString& valueName, const QString& defaultText,
                        win::RegistryRoot root, QString& result) {
    result = defaultText;
    // Only a missing value keeps the default; a stored empty text replaces it.
    if (std::optional<QString> value = win::Registry::readString(root, kProductKey + subKey, valueName))
        result = *value;
}

void FontToText(const QFont& font, int color, rtl::StringList* list, QString& text) {
    rtl::StringList temporary;
    rtl::StringList& l = list ? *list : temporary;
    // pixelSize is -1 for a font set in points, so its size is converted: 12 points at 96 pixels
    // per inch are 12 * 96 / 72 = 16, stored as HEIGHT -16.
    int height = font.pixelSize() > 0 ? font.pixelSize()
                                      : int(std::lround(font.pointSizeF() * vcl::pixelsPerInch() / 72.0));
    l.setValue(QStringLiteral("NAME"), font.family());
    l.setValue(QStringLiteral("COLOR"), QString::number(color));
    l.setValue(QStringLiteral("HEIGHT"), QString::number(-height));
    l.setValue(QStringLiteral("STYLE"), styleText(font));
    text = l.commaText();
}

// The parts are applied in order, and an unreadable number ends the work: after a bad COLOR only
// the family has been set, after a bad HEIGHT the family and the color.
void TextToFont(const QString& text, QFont& font, int& color, rtl::StringList* list) {
    rtl::StringList temporary;
    rtl::StringList& l = list ? *list : temporary;
    l.setCommaText(text);
    font.setFamily(l.value(QStringLiteral("NAME")));
    bool ok = false;
    int c = l.value(QStringLiteral("COLOR")).trimmed().toInt(&ok);
    if (!ok)
        return;
    color = c;
    int h = l.value(QStringLiteral("HEIGHT")).trimmed().toInt(&ok);
    if (!ok)
        return;
    // setPixelSize needs a size above 0, so 0 keeps the size the font has.
    if (h != 0)
        font.setPixelSize(std::abs(h));
    applyStyle(l.value(QStringLiteral("STYLE")), font);
}

// The file made by createTempFile serves only for its unused name and is removed. The name with
// the new extension is tested in turn, and another is made when it is taken. The caller has to
// create the file, and gives extension without its point.
QString MakeTempFileName(const QString& extension, const QString& folder) {
    QString dir = folder.isEmpty() ? win::tempFolder() : realQ(folder);
    for (;;) {
        QString made = win::createTempFile(dir, QStringLiteral("~FR"));
        QFile::remove(made);
        QString name = made.left(made.lastIndexOf(u'.')) + u'.' + extension;
        if (!QFileInfo::exists(name))
            return name;
    }
}

void GetTempDir(QString& folder) {
    folder = win::tempFolder() + u'/';
}

TShiftState CurrentShiftState() {
    // Without a GUI application there is no keyboard or mouse state to ask for, so nothing counts
    // as pressed.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    TShiftState state = 0;
    Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    if (keys & Qt::ShiftModifier)
        state |= ssShift;
    if (keys & Qt::AltModifier)
        state |= ssAlt;
    if (keys & Qt::ControlModifier)
        state |= ssCtrl;
    Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    if (buttons & Qt::LeftButton)
        state |= ssLeft;
    if (buttons & Qt::RightButton)
        state |= ssRight;
    if (buttons & Qt::MiddleButton)
        state |= ssMiddle;
    return state;
}

// A client-aligned child counts in both sums: a left child 50 wide, a top one 30 high and a client
// one of 200 by 100 give 250 and 130. Hidden children count as well.
void GetAlignedChildrenExtent(const QWidget* panel, int& width, int& height) {
    width = 0;
    height = 0;
    if (!panel)
        return;
    for (const QWidget* child : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        int align = child->property("Align").toInt();
        if (align == alLeft || align == alRight || align == alClient)
            width += child->width();
        if (align == alTop || align == alBottom || align == alClient)
            height += child->height();
    }
}

void DebugTrace(const QString& text) {
    // The cut counts characters before encoding: 254 Cyrillic letters become 508 bytes, plus the
    // two line characters.
    QByteArray line = text.left(254).toUtf8() + "\n\r";
    fwrite(line.constData(), 1, size_t(line.size()), stderr);
    fflush(stderr);
}

QString LoginUserName() {
    // The account of the process, not $USER, which anyone may set.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with found null when the account has no entry, so both are tested.
    // pw_name points into buffer, which must live until the QString is made.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

QString LocalComputerName() {
    // The zeroed array and the length one short keep a final null, which gethostname need not
    // write when it cuts a long name.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return QString::fromLocal8Bit(name);
}
