/*
 * Saves the lines of an in-memory table to an ini file and reads them back into a table. SaveCopy
 * picks a name from the current minute, the declaration and the goods number, then writes an INFO
 * section and a numbered section for each line that has text. LoadCopy walks those sections by
 * number, with the stored line count to carry it over gaps. Both show their progress in the shared
 * long process and finish it on every way out once it has started.
 */
#include "refdata/assortment/MPSaver.h"

#include "core/base/LongProcess.h"
#include "core/ui/ProgressKey.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "refdata/assortment/AssortmentLines.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Ends in a separator because file names are appended to it directly; the base folder must end in
// one for the same reason.
const QString kReserveFolder = u"good_desc_tmp\\"_s;
const QString kReserveInfo = u"INFO"_s;

// A number at least width digits wide, zeros in front; a longer number whole.
QString reservePadded(int number, int width) {
    return u"%1"_s.arg(number, width, 10, QChar(u'0'));
}

// The line sections are named "Rec" and the line's position.
QString reserveSection(int n) {
    return u"Rec"_s + QString::number(n);
}

}  // namespace

std::function<QDateTime()>& TMPSaver::Clock() {
    static std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    return clock;
}

TMPSaver::TMPSaver(int goodsNumber, TMemTable* dataSet, const QString& baseFolder, int declarationNumber)
    : folder_(baseFolder + kReserveFolder),
      goodsNumber_(goodsNumber),
      declarationNumber_(declarationNumber),
      dataSet_(dataSet) {}

QStringList TMPSaver::ListFiles() const {
    return QDir(RealPath(folder_)).entryList(QDir::Files, QDir::NoSort);
}

// fileName is set only after the walk, so it stays empty when there is nothing to save or the
// folder cannot be made.
void TMPSaver::SaveCopy(QString& fileName) {
    fileName.clear();
    if (!dataSet_ || !dataSet_->Active() || dataSet_->IsEmpty())
        return;
    TLongProcess& progress = LongProcess();
    progress.StartStepped(u"Ждите..."_s, u"Резервное сохранение ассортимента товара..."_s, 1);
    progress.SetMinValue(1);
    progress.SetMaxValue(dataSet_->RecordCount());
    progress.SetProgress(0);
    const struct Finish {
        TLongProcess& p;
        ~Finish() { p.Finish(); }
    } finish{progress};

    if (!QDir().mkpath(RealPath(folder_)))
        return;
    const QDateTime now = Clock()();
    const QString prefix = now.toString(u"yyyyMMddHHmm"_s) + reservePadded(declarationNumber_, 5) +
                           reservePadded(goodsNumber_, 2);
    // Copies of the same goods made within one minute share the prefix, and zero padding puts the
    // highest sequence last in text order. For 14:07 on 5 March 2024, declaration 123 and goods 4,
    // the prefix is 2024030514070012304; if a copy ending in 002 exists, the new one ends in 003.
    QStringList taken = ListFiles();
    taken.erase(
        std::remove_if(taken.begin(), taken.end(), [&](const QString& f) { return !f.contains(prefix); }),
        taken.end());
    std::sort(taken.begin(), taken.end());
    int sequence = 1;
    if (!taken.isEmpty()) {
        const QString last = QFileInfo(taken.last()).completeBaseName();
        sequence = last.mid(last.indexOf(prefix) + prefix.size()).toInt() + 1;
    }
    const QString name = folder_ + prefix + reservePadded(sequence, 3) + u".desc"_s;

    win::IniFile ini(name);
    ini.writeString(kReserveInfo, u"date"_s, now.toString(u"dd.MM.yyyy"_s));
    ini.writeString(kReserveInfo, u"time"_s, now.toString(u"HH:mm"_s));
    ini.writeString(kReserveInfo, u"declNo"_s, QString::number(declarationNumber_));
    ini.writeString(kReserveInfo, u"tovNo"_s, QString::number(goodsNumber_));
    ini.writeString(kReserveInfo, u"recCount"_s, QString::number(dataSet_->RecordCount()));
    // The caller's table stays as it is: its record is put back after the walk.
    const int current = dataSet_->RecNo();
    int n = 0;
    for (dataSet_->First(); !dataSet_->Eof(); dataSet_->Next()) {
        ++n;
        progress.SetProgress(n);
        ProcessPendingEvents();
        for (int f = 0; f < dataSet_->FieldCount(); ++f) {
            const QString text = dataSet_->FieldText(f);
            // LoadCopy reads a missing key as empty text, so blank fields need no entry. A wholly
            // blank line still uses up its number.
            if (!text.trimmed().isEmpty())
                ini.writeString(reserveSection(n), dataSet_->FieldNames().at(f), text);
        }
    }
    dataSet_->Go(current);
    fileName = name;
}

bool TMPSaver::LoadCopy(const QString& fileName, TMemTable& dataSet) {
    TLongProcess& progress = LongProcess();
    progress.StartStepped(u"Ждите..."_s, u"Загрузка ассортимента товара..."_s, 1);
    progress.SetMinValue(1);
    progress.SetMaxValue(50);
    const struct Finish {
        TLongProcess& p;
        ~Finish() { p.Finish(); }
    } finish{progress};

    dataSet.Close();
    dataSet.Open();
    const win::IniFile ini(QFileInfo(fileName).isAbsolute() || fileName.contains(u'\\') ? fileName
                                                                                        : folder_ + fileName);
    bool counted = false;
    const int count = ini.readString(kReserveInfo, u"recCount"_s, QString()).trimmed().toInt(&counted);
    int number = 0;
    for (int n = 1;; ++n) {
        // With a recCount of 3 and no Rec2, Rec1 and Rec3 are loaded; without a readable count the
        // loop ends at Rec2.
        if (counted ? n > count : !ini.sectionExists(reserveSection(n)))
            break;
        // A wholly blank line wrote no section; the count says how far the lines go.
        if (!ini.sectionExists(reserveSection(n)))
            continue;
        // The bar starts over at its minimum after reaching 50, since it is not tied to the number
        // of lines.
        progress.SetProgress(progress.GetProgress() >= progress.GetMaxValue() ? progress.GetMinValue()
                                                                              : progress.GetProgress() + 1);
        dataSet.Append();
        for (int f = 0; f < dataSet.FieldCount(); ++f)
            dataSet.SetFieldText(f, ini.readString(reserveSection(n), dataSet.FieldNames().at(f), QString()));
        // Replaces the stored number, so the loaded lines count 1, 2, 3 without gaps where blank
        // ones were passed over.
        dataSet.SetFieldText(u"NAME_NUM"_s, QString::number(++number));
    }
    dataSet.First();
    return true;
}
