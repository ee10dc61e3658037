/*
 * Turns the ticked documents of a tree into an INI task, runs it while the output folder is locked
 * and tells the user the outcome. WriteTask opens the file, TTaskWriter numbers the Doc sections
 * and adds their Eval expressions, and completeForInspector may append empty sections. The section
 * counter is handed from one step to the next, so DocCount can be written only after the last of
 * them. Document numbers and box 7 text enter expressions through literal, whose exception on a
 * line break ends the job before the converter starts.
 */
#include "exchange/convert/DocsTask.h"

#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/data/MyGlobalValues.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "core/text/SystemRoutines.h"
#include "exchange/convert/ConvertTask.h"
#include "exchange/convert/OutputLock.h"
#include "model/linkeddocs/Docs.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/expr/Literal.h"
#include "ui/transit/frmChangeNd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

bool CombinedValueDeclarations = false;

namespace {

// These are archive slots, compared with DocType. The code in a rule name is a different number,
// ExtCode.
constexpr int kDeclaration = 0, kTransit = 7, kCorrection = 14, kDts1 = 21, kDts2 = 28, kTemporary = 35,
              kVehicleCard = 42, kTir = 56, kSlot70 = 70, kPassport = 84, kInventory = 112,
              kStatistical = 154, kSlot182 = 182, kSlot189 = 189;

// A value the task is to carry that would break its line.
class TRefusedValue : public std::runtime_error {
  public:
    // The base class gets a fixed text; the refused text travels in Value for the message to the
    // user.
    explicit TRefusedValue(const QString& value) : std::runtime_error("refused"), Value(value) {}
    QString Value;
};

QString literal(const QString& value) {
    // An INI value is a single line, so the text after a break would land on a line of its own and
    // be read as something else.
    if (value.contains(u'\r') || value.contains(u'\n'))
        throw TRefusedValue(value);
    return QString::fromStdString(xbase::xbaseLiteral(value.toStdString()));
}

QString creaPass() {
    return Settings() && Settings()->SetConv ? Settings()->SetConv->CreaPass->Value : QString();
}

// The parts of a box 7 text in the layout of the configured inspector's program.
struct TBox7 {
    QString Office, Date, Number;
};

bool newerLayout() {
    // Without settings the older layout applies.
    return Settings() && Settings()->SetGlobal &&
           Settings()->SetGlobal->VerDizOv->GetAsFloat() >= rtl::encodeDate(2010, 6, 23);
}

TBox7 box7Parts(const QString& text) {
    // The newer layout splits "123/010210/000045" into 123, 010210 and 000045; the older one does
    // the same with an office of eight characters. A text that is too short gives short or empty
    // parts, not an error.
    if (newerLayout())
        return {text.mid(0, 3), text.mid(4, 6), text.mid(11, 6)};
    return {text.mid(0, 8), text.mid(9, 6), text.mid(16, 6)};
}

// The number offered when the document has none: box 7's office and date, blanks for what it lacks.
QString numberMask(const TBox7& parts) {
    // The second argument only decides: if it is blank, the part is replaced by spaces of the
    // given width.
    const auto orBlanks = [](const QString& part, const QString& blankWhen, int width) {
        return blankWhen.trimmed().isEmpty() ? QString(width, u' ') : part;
    };
    if (newerLayout())
        return orBlanks(parts.Office, parts.Office, 3) + u"/"_s + orBlanks(parts.Date, parts.Date, 6) +
               u"/"_s + QString(6, u' ');
    const QString mask = Settings() && Settings()->SetConv ? Settings()->SetConv->NDMask->Value : QString();
    // In this layout the NDMask setting decides what is offered. A mask that is blank in its date
    // positions blanks the date even when box 7 has one, and an empty mask blanks both parts.
    return orBlanks(parts.Office, mask.mid(0, 8), 8) + u"/"_s + orBlanks(parts.Date, mask.mid(9, 6), 6) +
           u"/"_s + QString(7, u' ');
}

QString ruleName(int code) {
    // The code is padded to three digits, so 7 gives "007"; 22 and 23 both give "000".
    return u"%1"_s.arg(code == 22 || code == 23 ? 0 : code, 3, 10, QChar(u'0'));
}

bool anyChosen(const TDocs& docs, std::initializer_list<int> kinds, bool recursive) {
    for (int slot : kinds)
        if (docs.HasMarked(slot, recursive))
            return true;
    return false;
}

// Writes the Doc and Eval sections in one pass. n_ is the number of the section written last, and
// Eval lines go to that same number; k_ is the next Eval key and runs on from document to document
// instead of restarting.
class TTaskWriter {
  public:
    TTaskWriter(win::IniFile& ini, const TDocs& docs, bool withLinked)
        : ini_(ini), docs_(docs), withLinked_(withLinked) {}

    int Write() {
        // The kind of the first entry steers the number handling of every document in the job, not
        // just its own.
        firstSlot_ = docs_.GetDoc(0) ? docs_.GetDoc(0)->DocType : 0;
        for (int d = 0; d < docs_.Count(); ++d) {
            const TDoc& doc = *docs_.GetDoc(d);
            for (int i = 0; i < doc.Count(); ++i)
                if (doc.GetIdent(i)->Ticked)
                    writeDocument(doc, *doc.GetIdent(i));
        }
        return n_;
    }

  private:
    void writeDocument(const TDoc& doc, const TIdent& x) {
        ++n_;
        const QString section = u"Doc"_s + QString::number(n_);
        ini_.writeString(section, u"Id"_s, ruleName(doc.ExtCode) + ArgSuffix(doc.DocType, x.G011, x.FSLKT));
        ini_.writeString(section, u"Record"_s, QString::number(doc.FromSource ? 0 : x.RecordNo));
        // Cleared for each document, so an inventory found for the previous one does not get a
        // second closing line.
        inventory_ = 0;
        if (doc.DocType == kDeclaration) {
            // The whole tree is searched at any depth here, so the flag does not depend on the
            // links of this declaration alone.
            if (anyChosen(docs_, {kDts1, kDts2}, true))
                eval(u"EVAL"_s, u"EVAL"_s, u"dst1,Typ_Dtc,'1'"_s);
            if (docs_.HasMarked(kCorrection, true))
                eval(u"EVAL"_s, u"EVAL"_s, u"dst1,VID_KTC,'1'"_s);
            eval(u"EVAL"_s, u"EVAL"_s, u"dst1,,AddDict(aExtraPars,'NEEDLIST', .F.)"_s);
        } else if (doc.DocType == kInventory) {
            inventory_ = n_;
        }
        // Has to come before the linked documents: they advance n_, and the number expressions
        // would then fall into the section of a linked document.
        writeNumber(doc, x);
        if (withLinked_)
            for (int f = 0; f < doc.LinkedCount(); ++f) {
                const TDoc& linked = *doc.GetLinked(f);
                for (int i = 0; i < linked.Count(); ++i) {
                    const TIdent& h = *linked.GetIdent(i);
                    // The linked documents belong to the entry as a whole, so those of its other
                    // declarations are left out by comparing DeclNumber.
                    if (!h.Ticked || h.DeclNumber != x.DeclNumber)
                        continue;
                    ++n_;
                    const QString s = u"Doc"_s + QString::number(n_);
                    ini_.writeString(s, u"Id"_s,
                                     ruleName(linked.ExtCode) + ArgSuffix(linked.DocType, h.G011, h.FSLKT));
                    ini_.writeString(s, u"Record"_s, QString::number(h.RecordNo));
                    // If several inventories are linked, the last one written gets the closing
                    // line.
                    if (linked.DocType == kInventory)
                        inventory_ = n_;
                }
            }
        if (inventory_ > 0) {
            // The inventory's list closes its document's expressions, under the first key still free.
            const QString s = u"Eval"_s + QString::number(inventory_);
            int j = 0;
            // If Eval0 and Eval1 are taken, the search stops at 2 and the line becomes Eval2.
            while (ini_.value(s, u"Eval"_s + QString::number(j)))
                ++j;
            ini_.writeString(s, u"Eval"_s + QString::number(j),
                             u"dst1, ,AddDict(aExtraPars, 'NEEDLIST', .T.)"_s);
            // The next expression reuses this key number, but n_ has been raised by then, so it
            // goes to another section and overwrites nothing.
            k_ = j;
        }
    }

    // One expression line of the current document: section and key in the given letter cases.
    void eval(const QString& section, const QString& key, const QString& line) {
        ini_.writeString(section + QString::number(n_), key + QString::number(k_), line);
        ++k_;
    }

    // The value must already be an expression, either quoted by literal or a call such as Date(),
    // because it is inserted as it stands. With dos set, the whole line is converted to the OEM
    // code page, not only the value.
    void dict(const QString& section, const QString& name, const QString& value, bool dos = false,
              const QString& target = u"DST1"_s) {
        QString line = target + u", ,AddDict(aExtraPars, \""_s + name + u"\", "_s + value + u")"_s;
        if (dos)
            line = AnsiToOemStr(line);
        eval(section, u"Eval"_s, line);
    }

    // ND_2 from a box 7 date part: empty, today, or the kind's rate date field.
    void datePart(const QString& section, const QString& date, int slot) {
        // The tests run from blank to general. Spaces alone write nothing, dots with spaces write
        // an empty date, and a text starting with DATE in any case writes today. For other text
        // the digits are not used: the rate date field of the kind is named, or nothing if the
        // kind has none.
        if (date.trimmed().isEmpty())
            return;
        if (QString(date).remove(u'.').trimmed().isEmpty())
            dict(section, u"ND_2"_s, u"CTOD('')"_s);
        else if (date.trimmed().startsWith(u"DATE"_s, Qt::CaseInsensitive))
            dict(section, u"ND_2"_s, u"Date()"_s);
        else if (const QString field = DocRateDateFieldName(uint8_t(slot)); !field.isEmpty())
            dict(section, u"ND_2"_s, u"SRC1->"_s + field);
    }

    void writeNumber(const TDoc& doc, const TIdent& x) {
        const int r = firstSlot_;
        // Box 7 comes from the global value, not from the document, so every document of the job
        // sees the same parts.
        const TBox7 box7 = box7Parts(MyGlobal().DeclNumber);
        if (r == kTransit) {
            // A transit job names four targets in one line and takes only office and date from box
            // 7, never the number.
            if (!box7.Office.trimmed().isEmpty())
                dict(u"EVAL"_s, u"ND_1"_s, literal(box7.Office), false, u"DST1|DST3|DST5|DST7"_s);
            datePart(u"EVAL"_s, box7.Date, doc.DocType);
            return;
        }
        // Jobs that start with one of these kinds get no number expressions.
        if (QList<int>{49, kTir, 63, kSlot70, kPassport, 126}.contains(r))
            return;
        // The user is asked for a number only when none of these kinds is found by the search that
        // does not descend. Otherwise the number comes from box 7 or, for slot 182, from the
        // declaration number.
        if (!anyChosen(docs_, {kDeclaration, kTemporary, kStatistical, kSlot189, kSlot182}, false)) {
            numberDialog(r, x, box7);
        } else if (r == kSlot182) {
            // A document with a number of its own gets no expression. Without one, declaration
            // number "123" gives "Z000123" as the third part.
            if (x.Number.trimmed().isEmpty()) {
                dict(u"Eval"_s, u"ND_1"_s, literal(box7.Office));
                dict(u"Eval"_s, u"ND_3"_s, literal(u"Z"_s + x.DeclNumber.trimmed().rightJustified(6, u'0')));
            }
        } else {
            // A blank part writes no line at all, rather than an empty value.
            if (!box7.Office.trimmed().isEmpty())
                dict(u"EVAL"_s, u"ND_1"_s, literal(box7.Office));
            datePart(u"EVAL"_s, box7.Date, doc.DocType);
            if (!box7.Number.trimmed().isEmpty())
                dict(u"EVAL"_s, u"ND_3"_s, literal(box7.Number));
        }
    }

    void numberDialog(int r, const TIdent& x, const TBox7& box7) {
        QString number = x.Number;
        // The number offered is the document's own, then FND for a vehicle card, then the mask
        // made from box 7.
        if (number.trimmed().isEmpty())
            number = x.DocType == kVehicleCard && !x.FND.trimmed().isEmpty() ? x.FND : numberMask(box7);
        QString office, sequence;
        rtl::DateTime date = 0;
        TArchSlot slot;
        ArchiveSlots().GetSlot(r, slot);
        // The dialog works on a copy, so when it returns false the number stays as it was offered.
        QString edited = number;
        if (EditDeclNumber(slot.Title + u" № "_s + x.ArchNumber, edited, office, sequence, date))
            number = edited;
        // Slots 14 to 42, 91 and 112 carry the number as three separate parts; the other kinds
        // carry it whole in ND.
        if ((r >= kCorrection && r <= kVehicleCard) || r == 91 || r == kInventory) {
            dict(u"Eval"_s, u"ND_1"_s, literal(office), true);
            // A date of zero stands for no date and becomes an empty one. Otherwise 5 March 2010
            // is passed as the literal 05.03.2010 inside CTOD.
            dict(u"Eval"_s, u"ND_2"_s,
                 date > 0 ? u"CTOD("_s + literal(rtl::formatDateTime(u"dd.mm.yyyy"_s, date)) + u")"_s
                          : u"CTOD('')"_s);
            dict(u"Eval"_s, u"ND_3"_s, literal(sequence), true);
        } else {
            dict(u"Eval"_s, u"ND"_s, literal(number));
        }
    }

    win::IniFile& ini_;
    const TDocs& docs_;
    bool withLinked_;
    int firstSlot_ = 0;
    int n_ = 0;
    int k_ = 0;
    int inventory_ = 0;
};

// The empty kinds the inspector's program expects beside a declaration, unless chosen at any depth.
void completeForInspector(win::IniFile& ini, const TDocs& docs, int& n) {
    const auto add = [&](int slot) {
        // The counter is raised only when a section is really added, so the numbering has no gaps.
        // It is the caller's variable, which later becomes DocCount.
        if (!docs.HasMarked(slot, true))
            AddDocSection(ini, slot, ++n);
    };
    // Kept apart, each missing form gets its own empty section. Combined, either chosen form is
    // enough, and only when both are missing is form 1 added.
    if (!CombinedValueDeclarations) {
        add(kDts2);
        add(kDts1);
    } else if (!anyChosen(docs, {kDts1, kDts2}, true)) {
        add(kDts1);
    }
    add(kCorrection);
    // Has an effect when a statistical or temporary document brought the job here without a
    // declaration.
    add(kDeclaration);
    // A setting that is empty or not a number reads as 0, so no passport section is added.
    if (creaPass().trimmed().toInt() > 1)
        add(kPassport);
    add(kVehicleCard);
    add(kInventory);
}

// [ADMINISTRATE] SHADOW of the applications folder's CONVZRN.ini, when that folder is there or can be
// made.
QString shadowFolder() {
    const win::IniFile conv(AppsDir + u"CONVZRN.ini"_s);
    const QString shadow =
        conv.exists() ? conv.readString(u"ADMINISTRATE"_s, u"SHADOW"_s, {}).trimmed() : QString();
    if (shadow.isEmpty())
        return QString();
    const QString real = RealPath(shadow);
    // The folder is tested and created by its real path, but the stored form is returned, as that
    // is what goes into the task. An empty answer means that no Shadow line is written.
    return QFileInfo(real).isDir() || QDir().mkpath(real) ? shadow : QString();
}

}  // namespace

QString ArgSuffix(int slot, const QString& g011, int fslkt) {
    if (slot == kTir) {
        // Case and outer spaces do not matter: " эк " is found at index 1 and gives "-2". An
        // unknown regime gives no suffix.
        const QString regime = g011.trimmed().toUpper();
        const QStringList regimes{u"ИМ"_s, u"ЭК"_s, u"ТР"_s, u"ПР"_s};
        const int i = int(regimes.indexOf(regime));
        return i >= 0 ? u"-"_s + QString::number(i + 1) : QString();
    }
    if (slot == kSlot70)
        return fslkt == 1 ? QString() : u"-a"_s;
    // The passport format setting is looked at first, so FSLKT counts only when that format does
    // not begin with 3.
    if (slot == kPassport)
        return creaPass().startsWith(u'3') ? u"-3"_s : fslkt == 3 ? u"-2b"_s : u"-2"_s;
    return QString();
}

void AddDocSection(win::IniFile& ini, int slot, int n) {
    TArchSlot s;
    ArchiveSlots().GetSlot(slot, s);
    const QString section = u"Doc"_s + QString::number(n);
    // There is no document behind this section, so the suffix is taken for an empty regime and
    // FSLKT 0: slot 70 gets "-a", a passport "-3" or "-2", a TIR carnet none.
    ini.writeString(section, u"Id"_s, ruleName(s.ExtCode) + ArgSuffix(slot, QString(), 0));
    ini.writeString(section, u"Record"_s, u"-1"_s);
}

bool WriteTask(TDocs& docs, bool withLinked, const QString& outFolder, bool silent, uint8_t flags) {
    const QString task = MakeTempFileName(u"INI"_s, QString());
    bool result = false;
    try {
        {
            // The inner block ends the life of the INI object before the converter is started on
            // the file.
            win::IniFile ini(StoredPath(task));
            const QString common = u"Common"_s;
            // Flags 17 write CONVERT and ClearOut YES, flags 1 write CONVERT and NO. tfListConvert
            // has no effect on this task.
            WriteTaskFolders(ini, WorkDir, outFolder, flags & tfConvert, flags & tfClearOut);
            ini.writeString(common, u"Product"_s, u"ConvZRN"_s);
            int n = TTaskWriter(ini, docs, withLinked).Write();
            const QString group = Settings() && Settings()->SetConvert
                                      ? Settings()->SetConvert->SetConvTypeDocs->Value
                                      : QString();
            // The empty kinds are added only for a conversion under this setting, with one of the
            // three main kinds found by the search that does not descend.
            if (group.contains(u"VEZ AR"_s) && (flags & tfConvert) &&
                anyChosen(docs, {kDeclaration, kStatistical, kTemporary}, false))
                completeForInspector(ini, docs, n);
            // Written after completeForInspector, which may have raised n.
            ini.writeString(common, u"DocCount"_s, QString::number(n));
            if (const QString shadow = shadowFolder(); !shadow.isEmpty())
                ini.writeString(common, u"Shadow"_s, shadow);
        }
        // A refused lock leaves result false, so the user gets the same message as after a failed
        // conversion.
        if (LockOutputFolder(outFolder)) {
            result = RunConverterTask(task, flags);
            UnlockOutputFolder(outFolder);
        }
    } catch (const TRefusedValue& refused) {
        // literal throws only while the task is being written, before the lock is taken, so there
        // is no folder to unlock here.
        QFile::remove(task);
        rtl::ask(rtl::DlgKind::Error, QString(),
                 u"Номер документа \""_s + QString(refused.Value).replace(u'\r', u' ').replace(u'\n', u' ') +
                     u"\" содержит перевод строки и не может быть передан конвертеру."_s,
                 rtl::mbOK);
        return false;
    } catch (const win::IniError& e) {
        // The half-written task is removed first, then the error goes on to the caller with the
        // file's path and the reason.
        QFile::remove(task);
        throw rtl::Exception(u"Ошибка записи файла задания "_s + task + u": "_s +
                             QString::fromUtf8(e.what()));
    }
    // The runner deletes the task once it ran; a lock refused leaves it to go here.
    QFile::remove(task);
    if (!result)
        rtl::ask(rtl::DlgKind::Information, QString(),
                 u"Конвертация произведена с ошибкой !!! Попробуйте повторить процедуру повторно."_s,
                 rtl::mbOK);
    else if (!silent && !(Settings() && Settings()->SetConvert && Settings()->SetConvert->ShowECopy->Value))
        rtl::ask(rtl::DlgKind::Information, QString(),
                 u"Электронная копия сохранена в директории "_s + outFolder + u"."_s, rtl::mbOK);
    return result;
}
