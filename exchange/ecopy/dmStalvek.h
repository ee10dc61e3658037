// The client Stalvek's goods import: the cargo declaration's goods filled box by box from the client's
// list of goods items (the SP*.DBF base), and additional goods data and box 44 documents added to them
// from its goods base (PROM*.DBF). The base is chosen and opened before the declaration is touched, so a
// Cancel or a base that does not open leaves the goods as they were.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class TDclMainInternal;
class TSouz;

class TdmStalvek : public QObject {
    Q_OBJECT
  public:
    explicit TdmStalvek(QObject* owner = nullptr);
    ~TdmStalvek() override;

    // Asks for the base file of the kind ("SP" or "PROM") and binds the source to it, read-only and
    // shared, without character translation; the file's folder is kept for the kind. False on Cancel.
    bool SelectSourceBase(const QString& kind, const QString& caption, const QString& mask);
    // The base of the command (1 the SP base of goods items, 2 the PROM goods base) chosen and opened with
    // the retry dialogs; false when the user gave up or it did not open.
    bool OpenSourceBase(int tag);

    // "Импорт из SP...": goods item G32 of every record filled from its fields, items added up to it.
    void LoadSpecification(TDclMainInternal& declaration);
    // "Импорт из PROM": a row of additional data and a box 44 document per record for goods item G32;
    // the stored additional data of goods beyond the highest number is deleted afterwards.
    void LoadGoods(TDclMainInternal& declaration);

    TSouz* szSource;
    // Goods-base fields never copied into the additional data, matched whole and without regard to case.
    QStringList StrPROMOtherFields;

  private:
    void fillSpItems(TDclMainInternal& declaration);
    void fillGoods(TDclMainInternal& declaration);
    void closeSource();

    // The file last chosen: the dialog starts there the next time.
    QString fileName_;
};
