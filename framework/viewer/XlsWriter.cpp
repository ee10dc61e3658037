/*
 * Gathers cells in sorted maps and turns them into the bytes of an .xls file on demand. SetString
 * and SetNumber fill the rows, equal texts sharing one index in the string table. Workbook makes
 * the record stream from them, CompoundFile cuts that stream into sectors and adds the directory
 * and the allocation tables, and SaveToFile puts the result on the disk. These three change no
 * member, so more cells may be set and the file made again.
 */
#include "framework/viewer/XlsWriter.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/FileOps.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// The most data a BIFF8 record holds; longer data goes on in CONTINUE records.
constexpr int kMaxRecordData = 8224;
constexpr int kSector = 512;
constexpr quint32 kFreeSect = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD,
                  kDifSect = 0xFFFFFFFC, kNoStream = 0xFFFFFFFF;
// Streams below this size would belong in the mini stream.
constexpr int kMiniCutoff = 4096;
// The cell format: the first one after the fifteen style formats.
constexpr quint16 kCellXf = 15;

// Numbers go in low byte first whatever the machine's own byte order, as both the records and the
// compound file need them.
class Bytes {
  public:
    void u8(quint8 v) { data.append(char(v)); }
    void u16(quint16 v) {
        u8(quint8(v));
        u8(quint8(v >> 8));
    }
    void u32(quint32 v) {
        u16(quint16(v));
        u16(quint16(v >> 16));
    }
    void f64(double v) {
        quint64 bits;
        // The copy takes the double's bit pattern as it is; a cast would convert the value to an
        // integer.
        std::memcpy(&bits, &v, sizeof bits);
        u32(quint32(bits));
        u32(quint32(bits >> 32));
    }
    void utf16(const QString& s) {
        for (const QChar c : s)
            u16(c.unicode());
    }
    void zeros(int n) { data.append(n, '\0'); }
    QByteArray data;
};

// The body is neither checked nor split here: the caller keeps it within kMaxRecordData, as sst
// does by cutting the string table.
void record(Bytes& out, quint16 type, const QByteArray& body) {
    out.u16(type);
    out.u16(quint16(body.size()));
    out.data.append(body);
}

// A unicode string with a one-byte length, as sheet and font names are written.
QByteArray shortString(const QString& s) {
    Bytes b;
    // The length counts UTF-16 units and has to fit one byte; the sheet name, cut to 31, and
    // "Arial" both do.
    b.u8(quint8(s.size()));
    b.u8(1);  // UTF-16
    b.utf16(s);
    return b.data;
}

QByteArray bof(quint16 kind) {
    Bytes b;
    b.u16(0x0600);  // BIFF8
    b.u16(kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(0x06);
    return b.data;
}

QByteArray font() {
    Bytes b;
    b.u16(200);  // 10 points
    b.u16(0);
    b.u16(0x7FFF);
    b.u16(400);
    b.u16(0);
    b.u8(0);
    b.u8(0);
    b.u8(0xCC);  // Cyrillic character set
    b.u8(0);
    b.data.append(shortString(QStringLiteral("Arial")));
    return b.data;
}

QByteArray xf(bool style) {
    Bytes b;
    b.u16(0);                        // font
    b.u16(0);                        // General format
    b.u16(style ? 0xFFF5 : 0x0001);  // locked; a style format has no parent
    b.u8(0x20);                      // aligned to the bottom
    b.u8(0);
    b.u8(0);
    b.u8(style ? 0xF4 : 0x00);  // a style leaves its attributes to the cells
    b.u32(0);
    b.u32(0);
    b.u16(0x20C0);
    return b.data;
}

// The shared string table in SST and CONTINUE records: a string's header never splits, its characters go
// on in the next record behind a repeated flags byte.
void sst(Bytes& out, const QStringList& strings, int uses) {
    // The first body becomes the SST record, the later ones a CONTINUE record each.
    QList<QByteArray> bodies{QByteArray()};
    auto room = [&] { return kMaxRecordData - int(bodies.last().size()); };
    Bytes head;
    head.u32(quint32(uses));
    head.u32(quint32(strings.size()));
    bodies.last().append(head.data);
    for (const QString& s : strings) {
        // Three bytes of header and two of a first character: with less room the string starts in
        // a new record, so its header always has a character behind it.
        if (room() < 5)
            bodies.append(QByteArray());
        Bytes h;
        h.u16(quint16(s.size()));
        h.u8(1);
        bodies.last().append(h.data);
        int done = 0;
        while (done < s.size()) {
            // Halving the room counts whole UTF-16 units, so none is cut in two. A first string of
            // 5000 characters finds 8224 - 8 - 3 = 8213 bytes: 4106 characters go here, one byte
            // stays unused, and the other 894 follow in a CONTINUE record.
            int n = std::min<int>(int(s.size()) - done, room() / 2);
            if (n == 0) {
                bodies.append(QByteArray(1, '\1'));
                continue;
            }
            Bytes c;
            c.utf16(s.mid(done, n));
            bodies.last().append(c.data);
            done += n;
        }
    }
    record(out, 0x00FC, bodies.first());
    for (qsizetype i = 1; i < bodies.size(); ++i)
        record(out, 0x003C, bodies[i]);
}

void put32(QByteArray& data, int at, quint32 v) {
    qToLittleEndian(v, data.data() + at);
}

}  // namespace

// Excel allows a sheet name 31 characters at most.
TXlsWriter::TXlsWriter(const QString& sheetName) : sheetName_(sheetName.left(31)) {}

void TXlsWriter::check(int row, int col) const {
    if (row < 0 || row >= MaxRows || col < 0 || col >= MaxCols)
        throw rtl::Exception(
            QStringLiteral("Лист Excel вмещает не более %1 строк и %2 столбцов").arg(MaxRows).arg(MaxCols));
}

void TXlsWriter::SetString(int row, int col, const QString& text) {
    // The check has to come first, because rows_[row] creates a missing row.
    check(row, col);
    if (text.isEmpty()) {
        rows_[row].erase(col);
        return;
    }
    auto found = stringIndex_.constFind(text);
    int index;
    if (found == stringIndex_.cend()) {
        index = int(strings_.size());
        // Excel's limit for the text of a cell, which also fits the 16-bit length in sst. The
        // index is keyed by the uncut text, so long texts that differ only past the cut get
        // separate entries.
        strings_ << text.left(32767);
        stringIndex_.insert(text, index);
    } else {
        index = *found;
    }
    ++stringUses_;
    rows_[row][col] = Cell{false, 0, index};
}

void TXlsWriter::SetNumber(int row, int col, double value) {
    check(row, col);
    rows_[row][col] = Cell{true, value, 0};
}

QByteArray TXlsWriter::Workbook() const {
    Bytes g;
    record(g, 0x0809, bof(0x0005));
    {
        Bytes b;
        b.u16(1200);  // strings are UTF-16
        record(g, 0x0042, b.data);
    }
    {
        Bytes b;
        for (quint16 v : {0, 0, 0x3000, 0x1E00, 0x0038, 0, 0, 1, 0x0258})
            b.u16(v);
        record(g, 0x003D, b.data);
    }
    record(g, 0x0022, QByteArray(2, '\0'));  // dates count from 1900
    // Font 4 does not exist in BIFF: four fonts make the first one 0 to 3.
    for (int i = 0; i < 4; ++i)
        record(g, 0x0031, font());
    for (int i = 0; i < 15; ++i)
        record(g, 0x00E0, xf(true));
    record(g, 0x00E0, xf(false));
    {
        Bytes b;
        b.u16(0x8000);  // the built-in style Normal on format 0
        b.u8(0);
        b.u8(0xFF);
        record(g, 0x0293, b.data);
    }
    // The 4 skips the type and length of the record about to be written, so this is the offset of
    // the position field at the start of its body.
    const int sheetPosAt = int(g.data.size()) + 4;
    {
        Bytes b;
        b.u32(0);  // the sheet's position, known once the globals are done
        b.u16(0);
        b.data.append(shortString(sheetName_));
        record(g, 0x0085, b.data);
    }
    sst(g, strings_, stringUses_);
    record(g, 0x000A, QByteArray());
    // The sheet's records are appended right behind the globals, so the finished size of the
    // globals is where the sheet begins. Anything added to g after this line would make the
    // position wrong.
    put32(g.data, sheetPosAt, quint32(g.data.size()));

    Bytes s;
    record(s, 0x0809, bof(0x0010));
    {
        int lastCol = -1;
        // A row whose last text was erased stays in the map without cells, and rbegin of an empty
        // map must not be read.
        for (const auto& [row, cells] : rows_)
            if (!cells.empty())
                lastCol = std::max(lastCol, cells.rbegin()->first);
        Bytes b;
        b.u32(0);
        // The upper bounds are one past the last index: a single cell at row 2, column 3 gives 3
        // here and 4 for the columns. An empty sheet gives 0 and 0.
        b.u32(rows_.empty() ? 0 : quint32(rows_.rbegin()->first + 1));
        b.u16(0);
        b.u16(quint16(lastCol + 1));
        b.u16(0);
        record(s, 0x0200, b.data);
    }
    {
        Bytes b;
        for (quint16 v : {0x06B6, 0, 0, 0x40, 0, 0, 0})
            b.u16(v);
        b.u32(0);
        record(s, 0x023E, b.data);
    }
    // The nested maps yield rows, and columns within a row, in ascending order, whatever the order
    // in which the cells were set.
    for (const auto& [row, cells] : rows_)
        for (const auto& [col, cell] : cells) {
            Bytes b;
            b.u16(quint16(row));
            b.u16(quint16(col));
            b.u16(kCellXf);
            if (cell.number) {
                b.f64(cell.value);
                record(s, 0x0203, b.data);
            } else {
                b.u32(quint32(cell.sst));
                record(s, 0x00FD, b.data);
            }
        }
    record(s, 0x000A, QByteArray());
    return g.data + s.data;
}

// The file is the header, the stream's sectors from number 0, one directory sector, the FAT and
// then the DIFAT. Numbers count from behind the header, so sector n starts at byte (n + 1) * 512.
// The FAT entries below and the final concatenation must keep this same order.
QByteArray TXlsWriter::CompoundFile() const {
    QByteArray stream = Workbook();
    // A stream of 3000 bytes grows to 4096 and is recorded with that size. One of 5000 keeps its
    // size in the directory and is only filled up to 10 whole sectors, 5120 bytes.
    const qsizetype streamSize = std::max<qsizetype>(stream.size(), kMiniCutoff);
    stream.append(QByteArray(streamSize - stream.size(), '\0'));
    const int streamSectors = int((streamSize + kSector - 1) / kSector);
    stream.append(QByteArray(qsizetype(streamSectors) * kSector - streamSize, '\0'));

    // The FAT covers every sector, its own and the DIFAT's among them.
    const int perSector = kSector / 4;
    // The FAT's own sectors need entries too, so the counts are repeated until they agree. With
    // 127 stream sectors the first pass has 127 + 1 + 1 = 129 entries, which need 2 FAT sectors;
    // the second has 130, still 2, and the loop ends.
    int fatSectors = 1, difatSectors = 0;
    for (;;) {
        const int total = streamSectors + 1 + fatSectors + difatSectors;
        const int needFat = (total + perSector - 1) / perSector;
        // Rounded up: 110 to 236 FAT sectors need one DIFAT sector, 237 need two.
        const int needDifat = needFat > 109 ? (needFat - 109 + perSector - 2) / (perSector - 1) : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const quint32 dirSector = quint32(streamSectors);
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + quint32(fatSectors);

    Bytes fat;
    // An entry holds the number of the sector that follows in the chain; the stream lies in one
    // piece, so that is i + 1.
    for (int i = 0; i < streamSectors; ++i)
        fat.u32(i + 1 < streamSectors ? quint32(i + 1) : kEndOfChain);
    fat.u32(kEndOfChain);  // the directory's one sector
    for (int i = 0; i < fatSectors; ++i)
        fat.u32(kFatSect);
    for (int i = 0; i < difatSectors; ++i)
        fat.u32(kDifSect);
    while (fat.data.size() < qsizetype(fatSectors) * kSector)
        fat.u32(kFreeSect);

    Bytes dir;
    auto entry = [&dir](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        Bytes e;
        e.utf16(name);
        e.zeros(64 - int(e.data.size()));
        // The length is in bytes and includes the closing zero: "Workbook" gives (8 + 1) * 2 = 18.
        e.u16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
        e.u8(type);
        e.u8(1);  // black
        e.u32(kNoStream);
        e.u32(kNoStream);
        e.u32(child);
        e.zeros(16 + 4 + 8 + 8);
        e.u32(start);
        e.u32(size);
        e.u32(0);
        dir.data.append(e.data);
    };
    // Child 1 is the index of the "Workbook" entry right below, so the order matters. Four entries
    // of 128 bytes fill the directory's one sector, hence the two blank ones.
    entry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    entry(QStringLiteral("Workbook"), 2, kNoStream, 0, quint32(streamSize));
    entry(QString(), 0, kNoStream, kFreeSect, 0);
    entry(QString(), 0, kNoStream, kFreeSect, 0);

    Bytes head;
    for (quint8 c : {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1})
        head.u8(c);
    head.zeros(16);
    head.u16(0x003E);
    head.u16(0x0003);
    head.u16(0xFFFE);
    // Sector sizes are given as powers of two: 2^9 = 512, and 2^6 = 64 for mini sectors.
    head.u16(9);
    head.u16(6);
    head.zeros(6);
    head.u32(0);
    head.u32(quint32(fatSectors));
    head.u32(dirSector);
    head.u32(0);
    head.u32(kMiniCutoff);
    head.u32(kEndOfChain);
    head.u32(0);
    head.u32(difatSectors > 0 ? firstDifat : kEndOfChain);
    head.u32(quint32(difatSectors));
    // The fields above take 76 bytes, and 109 numbers of 4 bytes fill the header up to 512.
    for (int i = 0; i < std::min(fatSectors, 109); ++i)
        head.u32(firstFat + quint32(i));
    while (head.data.size() < kSector)
        head.u32(kFreeSect);
    // The FAT's further sectors, 127 a DIFAT sector, each ending with the next one's number.
    Bytes difat;
    for (int d = 0; d < difatSectors; ++d) {
        for (int k = 0; k < perSector - 1; ++k) {
            const int i = 109 + d * (perSector - 1) + k;
            difat.u32(i < fatSectors ? firstFat + quint32(i) : kFreeSect);
        }
        difat.u32(d + 1 < difatSectors ? firstDifat + quint32(d + 1) : kEndOfChain);
    }

    return head.data + stream + dir.data + fat.data + difat.data;
}

void TXlsWriter::SaveToFile(const QString& fileName) const {
    const QByteArray data = CompoundFile();
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file until commit, so a failure before that leaves an older
    // file of this name as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw rtl::FileCreateError(fileName, win::ownErrorWords(file.errorString()));
}
