// The dump of the data sources: every variable with its value and type, the stack's counters, every
// function with its Enter and Exit texts.
#include "framework/engine/DSSegment.h"

#include "framework/values/AnsiText.h"
#include "framework/values/StreamIO.h"
#include "framework/values/Uvarstck.h"

#include <QStringList>

namespace {

// The text is assembled in memory and written in one go, each line closed by CR LF.
void writeLines(QIODevice& file, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += qor::toAnsiMarked(line) + "\r\n";
    qor::writeBytes(file, bytes);
}

// The index is right-aligned in five places, so 7 and 12345 line up. The name is filled in last,
// so a percent sign in it is not taken for a placeholder.
QString numbered(int index, const QString& name) {
    return QStringLiteral("      %1.%2").arg(index, 5).arg(name);
}

// A function may lack its Enter or Exit text; it is then shown as empty.
QString textOf(const TParserSource* source) {
    return source ? source->GetText() : QString();
}

// Variables and functions are both listed from the highest index down to 0.
QStringList dumpOf(const TDS& ds) {
    QStringList lines{QStringLiteral("   Драйвер : %1").arg(ds.DriverKind), QString(),
                      QStringLiteral("   Сегмент данных")};
    for (int i = ds.Vars->cmdSizeOfVarSegment() - 1; i >= 0; --i) {
        const TVarValue* v = ds.Vars->cmdVarByIndex(i);
        QString line = numbered(i, ds.Vars->cmdVarNameByIndex(i)) + u'=';
        // A value that cannot be read as text must not end the dump: its error message takes the
        // value's place. The value and type are joined before they are appended, so a failure
        // leaves just "name=" in front of the message.
        try {
            line += v->RAsString() + u',' + QString::number(int(v->VarType()));
        } catch (const std::exception& e) {
            line += QString::fromUtf8(e.what());
        }
        lines << line;
    }
    // The counters exist only where the variables live in a stack; for other data sources the
    // lines are left out.
    if (const TVarStack* stack = ds.Stack()) {
        lines << QStringLiteral("   Pushed :%1 Poped :%2")
                     .arg(stack->PushCount(), 10)
                     .arg(stack->PopCount(), 10)
              << QStringLiteral("   Entered:%1 Exited:%2")
                     .arg(stack->EnterCount(), 10)
                     .arg(stack->ExitCount(), 10);
    }
    lines << QString() << QStringLiteral("   Сегмент функций");
    for (int i = ds.Funcs.cmdSizeOfFuncSegment() - 1; i >= 0; --i) {
        const TFuncDef* f = ds.Funcs.cmdFuncByIndex(i);
        // A function F with Enter text "a", Exit text "b" and flag 0 is shown as "F(a):b,0".
        lines << numbered(i, ds.Funcs.cmdFuncNameByIndex(i)) + u'(' + textOf(f->Enter.get()) +
                     QStringLiteral("):") + textOf(f->Exit.get()) + u',' + QString::number(f->Flag);
    }
    lines << QString();
    return lines;
}

}  // namespace

void TDS::DisplayToFile(QIODevice& file) const {
    writeLines(file, dumpOf(*this));
}

// Here the sources go in ascending order, each under its name, which a dump of a single source
// does not show.
void TDSSegment::DisplayToFile(QIODevice& file) const {
    QStringList lines{QStringLiteral("МОДУЛЬ ДАННЫХ"), QString()};
    for (int d = 0; d < cmdSizeOfDSSegment(); ++d)
        lines << QString() << QStringLiteral("   Источник данных :") + cmdDSNameByIndex(d) << QString()
              << dumpOf(*cmdDSByIndex(d));
    writeLines(file, lines);
}
