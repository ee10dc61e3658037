// The print library's forms as the print bridge calls them, on declaration tables on disk: the parameter
// texts it reads and the folders it keeps to, the sheets a declaration takes, each box's values inside
// its frame on the PDF page, one additional sheet alone, and a missing or damaged table.
#include "apps/treport/DeclarationSheets.h"
#include "apps/treport/PrintForms.h"
#include "apps/treport/PrintRequest.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QPdfDocument>

#include <gtest/gtest.h>

#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

// A program folder that is the work folder too, with its archive under ARCHIV and the PDF the forms
// are printed into named in PRNFDEFS.INI.
class PrintFolder {
  public:
    PrintFolder() {
        for (const char* sub : {"ARCHIV", "PRINTER", "SAMPLES"})
            QDir(root()).mkpath(QString::fromLatin1(sub));
        win::IniFile defs(path(u"PRINTER/PRNFDEFS.INI"_s));
        defs.writeString(u"Output"_s, u"File"_s, StoredPath(pdf()));
        folders = PrintFoldersOf(StoredPath(path(u"SAMPLES/PRNDOCS.INI"_s)), StoredPath(path(u"PRINTER/PRNFDEFS.INI"_s)));
    }
    QString root() const { return QString::fromStdString(dir_.path()); }
    QString path(const QString& name) const { return root() + u'/' + name; }
    QString pdf() const { return path(u"printed.pdf"_s); }
    QString archiveText(int record) const {
        return u"DATAPATH=%1;QUERY='RECNO()==%2';"_s.arg(StoredFolder(path(u"ARCHIV"_s))).arg(record);
    }

    // A declaration of the goods items in the archive: its header, each item's boxes 31 and 33 and one
    // row of box 47.
    void archiveDeclaration(int items) const {
        testsupport::makeDbfTable(path(u"ARCHIV/ARCHIV.DBF"_s).toStdString(),
                                  {{"FKOD_ARC", 'C', 6}, {"FV1A", 'C', 2}, {"FV1B", 'C', 2}, {"FV2C", 'C', 60},
                                   {"FV8L", 'C', 12}, {"FV22B", 'C', 14}},
                                  {{"000007", "ИМ", "40", "Hanse Handelsgesellschaft mbH", "7701234560", "14500.50"}});
        std::vector<std::vector<std::string>> goods, payments;
        for (int n = 1; n <= items; ++n) {
            goods.push_back({"000007", std::to_string(n), "Товар номер " + std::to_string(n), "95030021" + std::to_string(n)});
            payments.push_back({"000007", std::to_string(n), "20", std::to_string(100 * n) + ".25"});
        }
        testsupport::makeDbfTable(path(u"ARCHIV/ARCH_TOV.DBF"_s).toStdString(),
                                  {{"FKOD_ARC", 'C', 6}, {"N_TOV", 'C', 3}, {"FV31DESC", 'M', 10}, {"FV33", 'C', 10}},
                                  goods);
        testsupport::makeDbfTable(path(u"ARCHIV/ARCH_G47.DBF"_s).toStdString(),
                                  {{"FKOD_ARC", 'C', 6}, {"N_TOV", 'C', 3}, {"FV47A_", 'C', 2}, {"FV47D_", 'C', 14}},
                                  payments);
    }

    TPrintFolders folders;

  private:
    testsupport::TempDir dir_;
};

// The box of a layout by its number, and of which goods band.
const TSheetBox* boxOf(const TSheetLayout& layout, const QString& number, int slot = -1) {
    for (const TSheetBox& b : layout.Boxes)
        if (b.Number == number && (slot < 0 || b.ItemSlot == slot))
            return &b;
    return nullptr;
}

TEST(PrintRequest, TheBridgesTextsAreReadAndKeptToTheProgramsFolders) {
    PrintFolder f;
    const QString archive = StoredFolder(f.path(u"ARCHIV"_s));
    const QString work = StoredFolder(f.root());
    const TPrintRequest record = ParsePrintRequest(f.archiveText(5), f.folders);
    EXPECT_EQ(record.Folder, f.folders.Archive);
    EXPECT_FALSE(record.Working);
    EXPECT_EQ(record.Records, QList<int>{5});
    const TPrintRequest open = ParsePrintRequest(u"DATAPATH=%1;TMPDATA='1';"_s.arg(work), f.folders);
    EXPECT_EQ(open.Folder, f.folders.Work);
    EXPECT_TRUE(open.Working);
    const TPrintRequest list = ParsePrintRequest(u"'|'+LTRIM(STR(RECNO()))+'|' $ '|5|17|'"_s, f.folders);
    EXPECT_EQ(list.Folder, f.folders.Archive);
    EXPECT_EQ(list.Records, (QList<int>{5, 17}));
    // The working tables only from the work folder, archived records only from the archive, and a text
    // of no known form not at all.
    for (const QString& text : {u"DATAPATH=%1;TMPDATA='1';"_s.arg(archive),
                                u"DATAPATH=%1;QUERY='RECNO()==1';"_s.arg(work),
                                u"DATAPATH=%1;QUERY='RECNO()==1';"_s.arg(StoredFolder(f.path(u"ARCHIV/.."_s))),
                                u"DATAPATH=%1;QUERY='.T.';"_s.arg(archive), u"DATAPATH=/etc/;TMPDATA='1';"_s, QString()})
        EXPECT_THROW(ParsePrintRequest(text, f.folders), rtl::Exception) << text.toStdString();
}

TEST(DeclarationSheets, EveryBoxOfTheWindowHasItsPlaceOnTheSheet) {
    const TSheetLayout& main = MainSheetLayout();
    const QRectF page(0, 0, kSheetWidthMm, kSheetHeightMm);
    for (const char* n : {"1", "2", "8", "14", "22", "30", "31", "33", "45", "47", "54", "A", "B", "C", "Д"}) {
        const TSheetBox* box = boxOf(main, QString::fromUtf8(n));
        ASSERT_NE(box, nullptr) << n;
        EXPECT_TRUE(page.contains(box->Frame)) << n;
    }
    // Boxes 2 and 1 side by side at the top, as in the window; the goods under the heading, the foot last.
    EXPECT_LT(boxOf(main, u"2"_s)->Frame.right(), boxOf(main, u"1"_s)->Frame.left() + 0.01);
    EXPECT_LT(boxOf(main, u"30"_s)->Frame.bottom(), boxOf(main, u"31"_s)->Frame.top() + 0.01);
    EXPECT_LT(boxOf(main, u"47"_s)->Frame.bottom(), boxOf(main, u"54"_s)->Frame.top() + 0.01);
    EXPECT_EQ(boxOf(main, u"14"_s)->Title, u"Декларант/представитель"_s);
    EXPECT_EQ(boxOf(main, u"47"_s)->Grid, u"FV47"_s);
    // The additional sheet: three goods bands one under the other.
    const TSheetLayout& added = AdditionalSheetLayout();
    EXPECT_EQ(added.ItemSlots, 3);
    EXPECT_EQ(boxOf(added, u"8"_s), nullptr);
    for (int slot = 1; slot <= 3; ++slot)
        for (const char* n : {"31", "33", "47"}) {
            const TSheetBox* box = boxOf(added, QString::fromUtf8(n), slot);
            ASSERT_NE(box, nullptr) << n << " of item " << slot;
            EXPECT_TRUE(page.contains(box->Frame));
        }
    EXPECT_LT(boxOf(added, u"47"_s, 1)->Frame.bottom(), boxOf(added, u"31"_s, 2)->Frame.top() + 0.01);
    for (const auto& [items, sheets] : {std::pair{1, 1}, {2, 2}, {4, 2}, {5, 3}, {7, 3}, {8, 4}})
        EXPECT_EQ(SheetCount(items), sheets) << items;
}

TEST(PrintForms, TheDeclarationIsPrintedIntoAPdfWithEveryValueInItsBox) {
    for (const auto& [items, pages] : {std::pair{4, 2}, {5, 3}}) {
        PrintFolder f;
        f.archiveDeclaration(items);
        ASSERT_TRUE(PrintForm(f.folders, nullptr, u"000"_s, f.archiveText(1), 66));
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(f.pdf()), QPdfDocument::Error::None);
        ASSERT_EQ(pdf.pageCount(), pages) << items;
        const TSheetLayout& main = MainSheetLayout();
        const struct {
            const char* box;
            const char* text;
        } onMain[] = {{"1", "ИМ 40"}, {"2", "Hanse Handelsgesellschaft mbH"}, {"22", "14500.50"},
                      {"31", "Товар номер 1"}, {"33", "950300211"}, {"47", "100.25"}};
        for (const auto& v : onMain) {
            const QRectF at = testsupport::PdfTextPlace(pdf, 0, QString::fromUtf8(v.text));
            ASSERT_FALSE(at.isEmpty()) << v.text;
            EXPECT_TRUE(boxOf(main, QString::fromUtf8(v.box))->Frame.contains(at)) << v.box << " " << v.text;
        }
        // Items 2 to 4 on the first additional sheet, the fifth on the second.
        const TSheetLayout& added = AdditionalSheetLayout();
        for (int n = 2; n <= items; ++n) {
            const int page = 1 + (n - 2) / 3, slot = 1 + (n - 2) % 3;
            const QRectF at = testsupport::PdfTextPlace(pdf, page, u"Товар номер %1"_s.arg(n));
            EXPECT_TRUE(boxOf(added, u"31"_s, slot)->Frame.contains(at)) << "item " << n;
            EXPECT_TRUE(boxOf(added, u"47"_s, slot)->Frame.contains(testsupport::PdfTextPlace(pdf, page, u"%1.25"_s.arg(100 * n))))
                << "item " << n;
        }
        EXPECT_TRUE(boxOf(added, u"2"_s)->Frame.contains(testsupport::PdfTextPlace(pdf, 1, u"Hanse"_s)));
    }
}

// A number box the user left empty is saved as zero and prints empty, as on the paper form; a number
// given prints as it is, and so does box 47's reckoned zero.
TEST(PrintForms, AnEmptyNumberBoxPrintsEmpty) {
    PrintFolder f;
    f.archiveDeclaration(1);
    QFile::remove(f.path(u"ARCHIV/ARCHIV.DBF"_s));
    testsupport::makeDbfTable(f.path(u"ARCHIV/ARCHIV.DBF"_s).toStdString(),
                              {{"FKOD_ARC", 'C', 6}, {"FV4", 'N', 3}, {"FV6", 'N', 8}, {"FV18", 'N', 3},
                               {"FV21", 'N', 3}, {"FV22B", 'N', 14, 2}, {"FV23", 'N', 10, 4}},
                              {{"000007", "0", "12", "", "0", "0.00", "31.5000"}});
    QFile::remove(f.path(u"ARCHIV/ARCH_G47.DBF"_s));
    testsupport::makeDbfTable(f.path(u"ARCHIV/ARCH_G47.DBF"_s).toStdString(),
                              {{"FKOD_ARC", 'C', 6}, {"N_TOV", 'N', 3}, {"FV47A_", 'C', 2}, {"FV47D_", 'N', 14, 2}},
                              {{"000007", "1", "20", "0.00"}});
    ASSERT_TRUE(PrintForm(f.folders, nullptr, u"000"_s, f.archiveText(1), 66));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(f.pdf()), QPdfDocument::Error::None);
    const QString text = pdf.getAllText(0).text();
    const TSheetLayout& main = MainSheetLayout();
    // No digit in the empty boxes (their captions hold none but their numbers).
    for (const char* n : {"4", "18", "21", "22"}) {
        const QRectF frame = boxOf(main, QString::fromUtf8(n))->Frame;
        for (qsizetype at = text.indexOf(u'0'); at >= 0; at = text.indexOf(u'0', at + 1)) {
            const QRectF points = pdf.getSelectionAtIndex(0, int(at), 1).boundingRectangle();
            const double mm = 25.4 / 72;
            EXPECT_FALSE(frame.contains(QRectF(points.x() * mm, points.y() * mm, points.width() * mm,
                                               points.height() * mm)))
                << "box " << n;
        }
    }
    EXPECT_TRUE(boxOf(main, u"6"_s)->Frame.contains(testsupport::PdfTextPlace(pdf, 0, u"12"_s)));
    EXPECT_TRUE(boxOf(main, u"23"_s)->Frame.contains(testsupport::PdfTextPlace(pdf, 0, u"31.5000"_s)));
    // A payment reckoned to nothing is a sum all the same.
    EXPECT_TRUE(boxOf(main, u"47"_s)->Frame.contains(testsupport::PdfTextPlace(pdf, 0, u"0.00"_s)));
}

TEST(PrintForms, OneAdditionalSheetIsPrintedAlone) {
    PrintFolder f;
    f.archiveDeclaration(5);
    QFile defs(f.path(u"PRINTER/PRNFDEFS.INI"_s));
    ASSERT_TRUE(defs.open(QIODevice::Append));
    defs.write("[Forms]\r\nFORM=TD2\r\nOPTION INSTANCECOUNT=2\r\nOPTION NOMLIST=0\r\n");
    defs.close();
    ASSERT_TRUE(PrintForm(f.folders, nullptr, u"099"_s, f.archiveText(1), 66));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(f.pdf()), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 1);
    EXPECT_TRUE(pdf.getAllText(0).text().contains(u"Товар номер 5"_s));
    EXPECT_FALSE(pdf.getAllText(0).text().contains(u"Товар номер 4"_s));
    // A form the library does not print, and the print setup it has none of.
    EXPECT_FALSE(PrintForm(f.folders, nullptr, u"001"_s, f.archiveText(1), 66));
    EXPECT_FALSE(PrintForm(f.folders, nullptr, u"000"_s, f.archiveText(1), 1));
}

TEST(PrintForms, AMissingOrDamagedTableIsToldAndNothingIsPrinted) {
    struct Case {
        const char* name;
        std::function<void(const PrintFolder&)> spoil;
        int record;
        const char* told;
        QString answer;
    } cases[] = {
        {"missing goods", [](const PrintFolder& f) { QFile::remove(f.path(u"ARCHIV/ARCH_TOV.DBF"_s)); }, 1,
         "ARCH_TOV.DBF\" в указанном каталоге не найден.", u"OK"_s},
        {"damaged goods",
         [](const PrintFolder& f) {
             QFile t(f.path(u"ARCHIV/ARCH_TOV.DBF"_s));
             ASSERT_TRUE(t.open(QIODevice::WriteOnly | QIODevice::Truncate));
             t.write("not a table at all");
         },
         1, "ARCH_TOV.DBF\". Повторить ?", u"Отмена"_s},
        {"no such record", [](const PrintFolder&) {}, 3, "Запись 3 не найдена", u"OK"_s},
    };
    for (const Case& c : cases) {
        PrintFolder f;
        f.archiveDeclaration(2);
        c.spoil(f);
        form_script::FormScript user;
        user.press(c.answer);
        EXPECT_FALSE(PrintForm(f.folders, nullptr, u"000"_s, f.archiveText(c.record), 66)) << c.name;
        ASSERT_EQ(user.asked().size(), 1u) << c.name;
        EXPECT_TRUE(user.asked().front().text.contains(QString::fromUtf8(c.told)))
            << c.name << ": " << user.asked().front().text.toStdString();
        EXPECT_FALSE(QFile::exists(f.pdf())) << c.name;
    }
}

// The module as the program loads it: only its two entries are seen, and it prints nothing before it is
// initialised or for a form it does not have.
TEST(PrintLibrary, TheModulePrintsThroughItsTwoEntries) {
    PrintFolder f;
    f.archiveDeclaration(2);
    QLibrary module(QStringLiteral(TALV_TREPORT));
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
    using Init = void (*)(quintptr, const char*, const char*, const char*, const char*, const char*);
    using Print = unsigned char (*)(quintptr, const char*, const char*, int32_t);
    const auto init = reinterpret_cast<Init>(module.resolve("FREInitialize"));
    const auto print = reinterpret_cast<Print>(module.resolve("PrintDocSetup"));
    ASSERT_TRUE(init && print);
    EXPECT_EQ(module.resolve("_Z17ParsePrintRequestRK7QStringRK13TPrintFolders"), nullptr);
    const QByteArray job = f.archiveText(1).toLocal8Bit();
    EXPECT_EQ(print(0, "000", job.constData(), 66), 0);
    const QByteArray prnDocs = StoredPath(f.path(u"SAMPLES/PRNDOCS.INI"_s)).toLocal8Bit();
    const QByteArray prnFDefs = StoredPath(f.path(u"PRINTER/PRNFDEFS.INI"_s)).toLocal8Bit();
    init(0, prnDocs.constData(), prnFDefs.constData(), "", "", "");
    EXPECT_EQ(print(0, "001", job.constData(), 66), 0);
    EXPECT_FALSE(QFile::exists(f.pdf()));
    EXPECT_EQ(print(0, "000", job.constData(), 66), 1);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(f.pdf()), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), 2);
}

}  // namespace
