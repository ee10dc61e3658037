/*
 * Supplies the fixed texts and lists of the main window by position and turns a reference-table
 * number into a file path and key field. The constant lists are built on first use and then shared
 * by reference for the rest of the run. Callers address entries by number, so an entry's position
 * is part of its meaning and must not shift.
 */
#include "ui/shell/MainFormTexts.h"

#include "core/base/ProgramPaths.h"

#include "core/startup/UserTablesUpdate.h"

namespace {

// One more than the highest index assigned below (28); a higher index needs a larger size first,
// or the assignment runs past the list.
constexpr int kStrHolderSize = 29;

QStringList makeStrHolder() {
    QStringList s;
    // Fills every position first, so that unassigned numbers such as 1 to 10 read as empty texts.
    for (int i = 0; i < kStrHolderSize; ++i)
        s << QString();
    s[0] = QStringLiteral("Проверка структуры баз данных не завершена.");
    s[11] = QStringLiteral("В рабочем каталоге есть заявление на упаковку, составленное по этой ГТД.");
    s[12] = QStringLiteral("Открыть его? (Нет - заполнить заявление заново)");
    s[16] =
        QStringLiteral("Для работы с программой %s нужна более новая версия, чем указана в настройках (%s).");
    s[17] = QStringLiteral("Версии программ указываются в пользовательских настройках.");
    s[18] = QStringLiteral("Изменить настройки сейчас?");
    s[19] = QStringLiteral("\"DIZOV\" (проверка электронной копии)");
    s[20] = QStringLiteral("\"Доставка\" (контроль доставки)");
    s[21] = QStringLiteral("Версии программ");
    s[25] = QStringLiteral("Не указана версия программы \"Вывоз\" (вывоз по ГТД).");
    s[26] = QStringLiteral("\"Вывоз\" (вывоз по ГТД)");
    s[27] = QStringLiteral("Отложенные запросы");
    s[28] = QStringLiteral("В очереди есть запросы, ответы на которые еще не получены.");
    return s;
}

}  // namespace

const QStringList& StrHolder() {
    static const QStringList texts = makeStrHolder();
    return texts;
}

// An index outside the list gives an empty string, because value() checks the range.
QString StrHolderText(int index) {
    return StrHolder().value(index);
}

// Joins the entry and all that follow it, so 27 gives entries 27 and 28 parted by a carriage
// return. Empty entries in between stay as blank lines; only the ends are trimmed.
QString StrHolderFrom(int index) {
    return StrHolder().mid(index).join(u'\r').trimmed();
}

const QStringList& MsgHolder() {
    static const QStringList texts = {
        QStringLiteral("Идет проверка структуры баз данных."),
        QStringLiteral("Таблицы, структура которых устарела, будут приведены к новому виду."),
        QStringLiteral("Не прерывайте работу программы до окончания проверки."),
    };
    return texts;
}

const QStringList& StrNsiEdit() {
    static const QStringList texts = {QStringLiteral("%C%USEROKAT.DBF;KOD"),
                                      QStringLiteral("%C%REG_NI.DBF;CODE")};
    return texts;
}

// Tag 1 gives SharedFolderPath + "REG_NI.DBF" and the key "CODE". A tag out of range returns false
// and leaves both outputs untouched.
bool NsiEditBook(int tag, QString& table, QString& keyField) {
    if (tag < 0 || tag >= StrNsiEdit().size())
        return false;
    const QString line = StrNsiEdit().at(tag);
    QString file = line.section(u';', 0, 0);
    keyField = line.section(u';', 1);
    // "%X%" in front chooses the folder: C the shared folder, F the program's, U the work folder, any
    // other letter (or none) the program's DBF folder.
    QString folder = DbfDir;
    if (file.size() >= 3 && file[0] == u'%' && file[2] == u'%') {
        const QChar letter = file[1].toUpper();
        folder = letter == u'C' ? SharedFolderPath : letter == u'F' ? ProgramDir : letter == u'U' ? WorkDir : DbfDir;
        file = file.mid(3);
    }
    // Nothing is put between the two parts, so the folder must already end in a separator.
    table = folder + file;
    return !file.isEmpty();
}

const QStringList& ZipNames() {
    // The first entry has no semicolon and the last has nothing after it, so the second part can
    // be empty.
    static const QStringList texts = {
        QStringLiteral("VCL50.BPL"),
        QStringLiteral("QOR120B.ZIP;bin\\lumidex120beta"),
        QStringLiteral("QORDOC.ZIP;qordoc"),
        QStringLiteral("GTDMODEL.ZIP;gtdmodel"),
        QStringLiteral("PATH2.ZIP;bin\\COMMON"),
        QStringLiteral("PATH3.ZIP;bin\\COMMON"),
        QStringLiteral("PROFILES.ZIP;profiles"),
        QStringLiteral("SCRIPTS.ZIP;scripts"),
        QStringLiteral("QORPRINT.ZIP;"),
    };
    return texts;
}

QStringList strNewBases() {
    return UserBookDescriptorLines();
}
