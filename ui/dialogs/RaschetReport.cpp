/*
 * Turns a finished customs cost calculation into an HTML page, saves it as a temporary
 * Windows-1251 file and shows it. The figures are taken from the model; here they are only rounded
 * and formatted. CustomsCostReportBody writes the heading, the input data, the formulas in words
 * and the goods table, and WriteCustomsCostReport adds the closing tags. The table has twelve
 * possible columns, and the choice of visible ones, made while the header is written, governs the
 * goods rows and the totals row too.
 */
#include "ui/dialogs/RaschetReport.h"

#include "core/base/ArchList.h"
#include "core/text/NumberText.h"
#include "core/text/SystemRoutines.h"
#include "model/customsvalue/CustomsCost.h"
#include "platform/win/CodePage.h"
#include "platform/win/TextCodec.h"
#include "ui/kit/HtmView.h"

#include <QFile>
#include <QStringList>

#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The order is fixed: the cell arrays below use the same twelve positions, and 5 to 9 are the cost
// kinds 0 to 4. A prefix between bars is cut off before the caption is shown.
const QStringList kReportColumns = {
    u"№ товара"_s,
    u"Код ТН ВЭД"_s,
    u"Признак товара"_s,
    u"Фактурная стоимость"_s,
    u"Вес БРУТТО"_s,
    u"|17A|Транспорт до границы"_s,
    u"|17B|Погрузка, разгрузка"_s,
    u"|17V|Страхование"_s,
    u"|20|Транспорт после границы"_s,
    u"|99|Прочие расходы"_s,
    u"Таможенная стоимость"_s,
    u"Статистич. стоимость"_s,
};

// Up to 15 significant digits without trailing zeros, so 1250.50 is written as 1250.5.
QString reportNumber(double v) {
    return QString::number(v, 'g', 15);
}

// The border text goes straight before the word BORDER: "NO" makes NOBORDER, an empty string makes
// BORDER. The percent sign after %4 is literal, so 90 gives WIDTH=90%.
QString reportTableHeader(const QString& border, int spacing, const QString& colour, int width) {
    return u"<TABLE %1BORDER CELLSPACING=%2 BORDERCOLOR=%3 CELLPADDING=0 WIDTH=%4%>\n"_s.arg(border)
        .arg(spacing)
        .arg(colour)
        .arg(width);
}

QString reportRowStart(const QString& align) {
    return u"<TR ALIGN=CENTER VALIGN=%1>\n"_s.arg(align);
}

// The attributes follow the width with no space between, so one that starts with % turns the width
// into a percentage: 0 and "%" give WIDTH=0%. Attributes and text are filled in by one arg call,
// so a "%2" inside the attributes is not taken for a placeholder.
QString reportCell(int width, const QString& attributes, const QString& text) {
    return u"<TD WIDTH=%1%2>%3</TD>\n"_s.arg(width).arg(attributes, text);
}

// The cost kind a report column stands for; -1 for the other columns.
int reportCostColumn(int column) {
    // Column 5 gives kind 0 and column 9 gives kind 4.
    return column >= 5 && column <= 9 ? column - 5 : -1;
}

}  // namespace

QString CustomsCostReportTitle(const TCustomsCost& model) {
    TArchSlot slot;
    // The document kind selects the archive slot whose title names the document in the heading.
    // The title is trimmed so that one space comes before the number sign.
    ArchiveSlots().GetSlot(model.DocKind, slot);
    return u"Расчет таможенной стоимости для "_s + slot.Title.trimmed() + u" № "_s + model.DocNumber;
}

// The page returned has no closing BODY and HTML tags, so whoever writes it out must add them.
QString CustomsCostReportBody(const TCustomsCost& model, const QString& title) {
    QString html;
    html += u"<HTML><HEAD>\n"_s
            u"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1251\">\n"_s
            u"<META NAME=\"Generator\" CONTENT=\"Brightmoor\">\n"_s;
    html += u"<TITLE>%1</TITLE>\n</HEAD>\n<BODY LINK=\"#0000ff\" VLINK=\"#800080\">\n\n"_s.arg(title);
    html += u"<CENTER><H3><B>%1</B></H3></CENTER>\n"_s.arg(title);

    // Pads to 9 characters with 2 decimals: 12.5 becomes four spaces and "12.50". k is a cost
    // kind, used as an index into the model's costs.
    const auto amount = [&model](int k) { return QString::asprintf("%9.2f", model.Costs.at(size_t(k)).Amount); };
    html += u"<P>\n<FONT SIZE=2>\n<TABLE NOBORDER><TR ALIGN=CENTER><TD>\n<U>Данные для расчета:</U></TD></TR>\n"_s
            u"<TR VALIGN=TOP><TD>\n"_s;
    html += u"Условие поставки <B>%1</B><BR>\n"_s.arg(model.TermsLetters);
    html += u"Транспорт до границы: <B>%1</B><BR>\n"_s.arg(amount(ckTransportToBorder));
    html += u"Погрузка, разгрузка: <B>%1</B><BR>\n"_s.arg(amount(ckLoading));
    html += u"Страхование: <B>%1</B><BR>\n"_s.arg(amount(ckInsurance));
    html += u"Транспорт после границы: <B>%1</B><BR>\n"_s.arg(amount(ckAfterBorder));
    html += u"Прочие расходы: <B>%1</B><BR>\n"_s.arg(amount(ckOther));
    html += u"</TD><TD>\n"_s;
    html += u"Курс доллара:<B>%1</B><BR>\n"_s.arg(QString::asprintf("%9.4f", model.UsdRate));
    html += u"Курс ЕВРО:<B>%1</B><BR>\n"_s.arg(QString::asprintf("%9.4f", model.EurRate));
    html += u"</TD></TR></TABLE>\n</FONT>\n</P>\n"_s;

    // The formulas.
    const QString customs = model.IsImport
                                ? u"фактурная стоимость + транспортные расходы + расходы на погрузку/разгрузку - "
                                  u"транспорт после границы + расходы на страхование"_s
                                : u"фактурной стоимости"_s;
    // The two formulas depend on the direction. For an import the customs value carries the added
    // costs and the statistical value equals it; otherwise the customs value is the invoice value
    // and the costs enter the statistical one. This is text only, and nothing is computed from it.
    const QString statistical = model.IsImport ? u"таможенной стоимости"_s
                                               : u"Таможенная стоимость + расходы на погрузку/разгрузку - "
                                                 u"транспорт после границы + расходы на страхование"_s;
    html += reportTableHeader(u"NO"_s, 0, u"BLACK"_s, 0) + reportRowStart(u"TOP"_s);
    html += reportCell(0, QString(), u"<PRE>Таможенная стоимость     =</PRE>"_s);
    html += reportCell(0, u" ALIGN=LEFT"_s, customs);
    html += u"</TR>\n"_s + reportRowStart(u"TOP"_s);
    html += reportCell(0, QString(), u"<PRE>Статистическая стоимость =</PRE>"_s);
    html += reportCell(0, u" ALIGN=LEFT"_s, statistical);
    html += u"</TR>\n</TABLE>\n"_s;

    // The goods table, without the columns of costs the document does not have.
    std::array<bool, 12> shown{};
    html += reportTableHeader(QString(), 1, u"BLACK"_s, 90) + reportRowStart(u"CENTER"_s);
    for (int c = 0; c < int(kReportColumns.size()); ++c) {
        QString caption = kReportColumns.at(c);
        const int kind = reportCostColumn(c);
        // Splitting "|17A|Text" at the bars gives an empty part, "17A" and "Text"; section from
        // part 2 keeps the last.
        if (caption.startsWith(u'|'))
            caption = caption.section(u'|', 2);
        // A cost column is shown when the document's amount for that kind is not near zero, even
        // if some goods lines have a zero share. Testing kind < 0 first keeps -1 from being used
        // as an index.
        shown.at(size_t(c)) = kind < 0 || !IsNearZero(model.Costs.at(size_t(kind)).Amount);
        if (shown.at(size_t(c)))
            html += reportCell(0, u"%"_s, caption);
    }
    html += u"</TR>\n"_s;
    // Skips the same columns as the header did, so cells stay under their captions. It reads the
    // visibility flags by reference and must therefore run after the header loop.
    const auto writeRow = [&html, &shown](const std::array<QString, 12>& cells) {
        html += reportRowStart(u"TOP"_s);
        for (size_t c = 0; c < cells.size(); ++c)
            if (shown.at(c))
                html += reportCell(0, c == 0 ? u"% "_s : u"% BGCOLOR=#FFFFFF"_s, cells.at(c));
        html += u"</TR>\n"_s;
    };
    for (int i = 0; i < model.Count(); ++i) {
        const TTovar& line = model.Item(i);
        // Fills positions 0 to 4; the rest start empty and are set below. The gross weight and the
        // cost shares of a line are written unrounded, while the other values go through RoundTo2.
        std::array<QString, 12> cells{QString::number(i + 1), line.Code, line.CodeAdd,
                                      reportNumber(RoundTo2(line.InvoiceValue)), reportNumber(line.GrossWeight)};
        for (int k = 0; k < CostKindCount; ++k)
            cells.at(size_t(5 + k)) = reportNumber(line.Costs.at(size_t(k)).Share);
        cells.at(10) = reportNumber(RoundTo2(line.CustomsValue));
        cells.at(11) = reportNumber(RoundTo2(line.StatValue));
        writeRow(cells);
    }
    // The totals come from the model and are not summed from the rows above. They go through
    // writeRow too, so hidden columns are missing here as well.
    std::array<QString, 12> totals{u"<I><B>Итого</B></I>"_s, u"&nbsp"_s, u"&nbsp"_s,
                                   reportNumber(RoundTo2(model.TotalInvoice)), reportNumber(RoundTo2(model.TotalGross))};
    for (int k = 0; k < CostKindCount; ++k)
        totals.at(size_t(5 + k)) = reportNumber(RoundTo2(model.Costs.at(size_t(k)).Share));
    totals.at(10) = reportNumber(RoundTo2(model.TotalCustomsValue));
    totals.at(11) = reportNumber(RoundTo2(model.TotalStat));
    writeRow(totals);
    html += u"</TABLE>\n"_s;
    return html;
}

// Returns the name of the temporary file, which is not deleted here.
QString WriteCustomsCostReport(const TCustomsCost& model) {
    const QString name = MakeTempFileName(u"TMP"_s, QString());
    QFile file(name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const auto put = [&file](const QString& text) {
            try {
                // The code page must agree with the charset named in the page's META tag. The
                // whole text is converted before the write, so a part goes into the file complete
                // or not at all.
                const std::string bytes = win::fromQString(text, win::CodePage::Cp1251);
                file.write(bytes.data(), qint64(bytes.size()));
            } catch (const std::exception&) {
                // A character Windows-1251 lacks: the page goes on without that part.
            }
        };
        // Guards the building of the title and body, which happens before put is entered. After a
        // failure there the closing tags are still written.
        try {
            put(CustomsCostReportBody(model, CustomsCostReportTitle(model)));
        } catch (const std::exception&) {
        }
        put(u"</BODY> </HTML>\n"_s);
        // Closing flushes the buffered bytes, so the viewer finds the full page on disk.
        file.close();
    }
    ShowHtmlReport(u"Расчет таможенной стоимости"_s, name, false);
    return name;
}
