// ppdform: writes a printed form (a ".ppd" file) from its description, through the field
// commands scripts and the designer build pages with, so that the demo's forms are made by this build.
//   ppdform OUT.ppd DESCRIPTION.txt
// A description line is "kind name left top width height text" (pixels; the text may hold blanks) with
// the kind Caption or Shape (the text is then the shape number), or Module, a field of a field module,
// whose text is the module's name and then its properties as name=value words (a whole number is an
// integer, one with a point a float, anything else a string); or "Page name", which names the first page
// when no field came before it and else begins a further page (the bands of a rolled report are such
// pages); blank lines and lines beginning "#" are skipped. The file is written only when every line was
// understood.
#include "framework/fields/Ufldapi.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "framework/render/page/Uflddraw.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <iostream>
#include <stdexcept>

namespace {

void addModuleField(qor::TDoc& page, const QString& name, int left, int top, int width, int height,
                    const QString& text) {
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        throw std::runtime_error("a module field without its module: " + name.toStdString());
    qor::TDocFld& fld = *page.GetDocFlds(page.cmdHCDF(name, -1));
    fld.CreateInteger(QStringLiteral("Enable"), 1);
    fld.CreateInteger(QStringLiteral("Type"), qor::ftExternal);
    fld.CreateInteger(QStringLiteral("Left"), left);
    fld.CreateInteger(QStringLiteral("Top"), top);
    fld.CreateInteger(QStringLiteral("Width"), width);
    fld.CreateInteger(QStringLiteral("Height"), height);
    fld.CreateString(QStringLiteral("Module"), words[0]);
    for (const QString& word : words.mid(1)) {
        const qsizetype eq = word.indexOf(u'=');
        if (eq <= 0)
            throw std::runtime_error("not a property: " + word.toStdString());
        const QString prop = word.left(eq), value = word.mid(eq + 1);
        bool whole = false, real = false;
        const int i = value.toInt(&whole);
        const double f = value.toDouble(&real);
        if (whole)
            fld.CreateInteger(prop, i);
        else if (real && value.contains(u'.'))
            fld.CreateFloat(prop, f);
        else
            fld.CreateString(prop, value);
    }
}

void addField(qor::TDoc& page, const QString& line) {
    static const QRegularExpression form(
        QStringLiteral("^(\\w+)\\s+(\\w+)\\s+(-?\\d+)\\s+(-?\\d+)\\s+(\\d+)\\s+(\\d+)(?:\\s+(.*))?$"));
    const QRegularExpressionMatch m = form.match(line.trimmed());
    if (!m.hasMatch())
        throw std::runtime_error("not a field: " + line.toStdString());
    const QString kind = m.captured(1), name = m.captured(2), text = m.captured(7);
    const int left = m.captured(3).toInt(), top = m.captured(4).toInt();
    const int width = m.captured(5).toInt(), height = m.captured(6).toInt();
    if (kind == QLatin1String("Caption"))
        qor::cmdCreateFldCaption(page, name, left, top, width, height, text);
    else if (kind == QLatin1String("Shape"))
        qor::cmdCreateFldShape(page, name, left, top, width, height, text.toInt());
    else if (kind == QLatin1String("Module"))
        addModuleField(page, name, left, top, width, height, text);
    else
        throw std::runtime_error("unknown field kind: " + kind.toStdString());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: ppdform OUT.ppd DESCRIPTION.txt\n";
        return 2;
    }
    QCoreApplication app(argc, argv);
    try {
        QFile description(QString::fromLocal8Bit(argv[2]));
        if (!description.open(QIODevice::ReadOnly))
            throw std::runtime_error(std::string("cannot read ") + argv[2]);
        qor::TPPUMulDoc doc;
        bool named = false, placed = false;
        for (const QString& raw : QString::fromUtf8(description.readAll()).split(u'\n')) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            if (line.startsWith(QLatin1String("Page "))) {
                const QString name = line.mid(5).trimmed();
                if (!named && !placed)
                    doc.cmdHRDP(0, name);
                else
                    doc.cmdHSDP(doc.cmdCDP(name));
                named = true;
                continue;
            }
            addField(*doc.GetPage(), line);
            placed = true;
        }
        doc.cmdSave(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::cerr << "ppdform: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
