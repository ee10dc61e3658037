// catalogue: writes the catalogues of a work folder from the program's own document models (Catalogue.h),
// so that the program's own structure check makes the archive and work tables at the first start and a
// field a model gains reaches the folder with no hand edit.
//   catalogue OUT_DIR TABLES.TXT RULES.TXT
// OUT_DIR receives CATALOG.TXT (the tables to make, in the table list's format) and one CSV file of rows
// a table; make-demo makes them with dbftool.
#include "Catalogue.h"
#include "FieldRules.h"
#include "ModelFields.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <iostream>

using namespace Qt::Literals::StringLiterals;

namespace {

void writeFile(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: catalogue OUT_DIR TABLES.TXT RULES.TXT\n";
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        RegisterDocumentModels();
        TFieldRules rules;
        rules.Load(QString::fromLocal8Bit(argv[3]));
        QFile list(QString::fromLocal8Bit(argv[2]));
        if (!list.open(QIODevice::ReadOnly))
            throw std::runtime_error(std::string("cannot read ") + argv[2]);
        std::vector<TTableSpec> listed;
        for (const QString& line : QString::fromUtf8(list.readAll()).split(u'\n'))
            if (!line.trimmed().isEmpty() && !line.trimmed().startsWith(u'#'))
                listed.push_back(ParseTableLine(line));

        TCatalogue c = MakeCatalogue(listed, rules);
        c.Tables.push_back(c.Names);
        c.Tables.push_back(c.Indexes);
        const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
        QString lines;
        for (const TTableSpec& t : c.Tables) {
            lines += TableLine(t) + u'\n';
            writeFile(out + t.File.section(u'.', 0, 0) + u".csv"_s, CsvText(t));
        }
        writeFile(out + u"CATALOG.TXT"_s, lines);
    } catch (const std::exception& e) {
        std::cerr << "catalogue: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
