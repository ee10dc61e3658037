#include "refdata/assortment/MyIniFile.h"

#include "core/ui/frmErrorMessage.h"
#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"
#include "refdata/assortment/MyFields.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

constexpr int kIniColumns = 18;

// Files made by this run: they hold nothing yet, so their values are the defaults.
QSet<QString>& iniFilesCreatedThisRun() {
    static QSet<QString> files;
    return files;
}

// The whole numbers after the section head, up to a line holding "[", at most 18; a value that is no
// whole number keeps the default in its place.
void readIniSection(const QStringList& lines, const QString& head, QList<int>& values) {
    qsizetype at = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == head) {
            at = i;
            break;
        }
    if (at < 0)
        return;
    int n = 0;
    for (qsizetype i = at + 1; i < lines.size() && n < kIniColumns; ++i, ++n) {
        if (lines[i].contains(u'['))
            break;
        bool ok = false;
        const int value = lines[i].trimmed().toInt(&ok);
        if (ok)
            values[n] = value;
    }
}

}  // namespace

TMyIniFile::TMyIniFile(const QString& folder) : Widths(kIniColumns, 50), Shown(kIniColumns, 1) {
    FileName = folder;
    if (!FileName.isEmpty() && !FileName.endsWith(u'\\') && !FileName.endsWith(u'/'))
        FileName += u'\\';
    FileName += u"ini_fields.ini"_s;
    const QString path = RealPath(FileName);
    if (QFile::exists(path)) {
        Ready = true;
        Created = iniFilesCreatedThisRun().contains(path);
        return;
    }
    Created = true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        MessageDlgText(QString(), u"не могу создать ини-файл "_s + FileName, mtInformation, ButtonMask(bkOk));
        return;
    }
    file.close();
    iniFilesCreatedThisRun().insert(path);
    Ready = true;
}

void TMyIniFile::Load() {
    Widths = QList<int>(kIniColumns, 50);
    Shown = QList<int>(kIniColumns, 1);
    if (!Ready || Created)
        return;
    QFile file(RealPath(FileName));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text =
        QString::fromStdString(win::toUtf8(file.readAll().toStdString(), win::CodePage::Cp1251));
    const QStringList lines = text.split(u'\n');
    QStringList clean;
    for (const QString& l : lines)
        clean << (l.endsWith(u'\r') ? l.chopped(1) : l);
    readIniSection(clean, u"[SIZE]"_s, Widths);
    readIniSection(clean, u"[SHOW]"_s, Shown);
}

void TMyIniFile::Save() const {
    if (!Ready)
        return;
    QString text = u"[SIZE]\r\n"_s;
    for (int w : Widths)
        text += QString::number(w) + u"\r\n"_s;
    text += u"[SHOW]\r\n"_s;
    for (int s : Shown)
        text += QString::number(s) + u"\r\n"_s;
    QSaveFile file(RealPath(FileName));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QByteArray::fromStdString(win::fromUtf8(text.toStdString(), win::CodePage::Cp1251)));
    file.commit();
}

void TMyIniFile::ToFields(TMyFields& fields) const {
    for (int c = 0; c < fields.Columns.size() && c < kIniColumns; ++c) {
        fields.Columns[c].Width = Widths[c];
        fields.Columns[c].Shown = Shown[c];
    }
}

void TMyIniFile::FromFields(const TMyFields& fields) {
    for (int c = 0; c < fields.Columns.size() && c < kIniColumns; ++c) {
        Widths[c] = fields.Columns[c].Width;
        Shown[c] = fields.Columns[c].Shown;
    }
}
