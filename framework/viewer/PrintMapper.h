// Print mappers: the printed document (the blank) of a linked query filled from its records. The
// query's definition names the document and its styles in the profile's folder. A simple document shows
// the current record; a complex one is a template whose pages are bands ("Шаблон" the head, "Группа" a
// group header, "Данные" a data row, "Итог" the totals), rolled into pages once for the master's record
// or with every record of the detail. Fields get values through their "Caption", and a field without one
// keeps what it shows.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class TDesignForm;
class TLinkedQuery;

namespace qor {
class TDoc;
class TPPUMulDoc;
}  // namespace qor

class TPrintMapper {
  public:
    TPrintMapper(TLinkedQuery& Query, TDesignForm& Form);
    virtual ~TPrintMapper();
    TPrintMapper(const TPrintMapper&) = delete;
    TPrintMapper& operator=(const TPrintMapper&) = delete;

    // By the query's definition: no document file, a simple document, or a complex one for the master
    // or for the detail.
    static std::unique_ptr<TPrintMapper> CreateMapper(TLinkedQuery& Query, TDesignForm& Form);
    // The definition's document file is there.
    static bool IsRes(const TLinkedQuery& Query);

    virtual bool DoContinue() { return true; }
    // The document into the designer (a missing one clears it) and the styles (a missing file clears
    // them).
    virtual void LoadMapRes();
    // Grid column and document field can follow each other.
    virtual bool GetIsSyncro() { return false; }
    // The designer prints when it is shown.
    virtual void Print();
    // After the query was selected: the document shown, and the viewer's layout chosen by the query set's
    // events.
    virtual void LoadDoc() = 0;
    // After a record change.
    virtual void DoMapFlds() = 0;
    // Document field to query field and back.
    virtual QString FieldNameByFldName(const QString& Name) { return Name; }
    virtual QString FldNameByFieldName(const QString& Name) { return Name; }

    // The current record's values into the page's fields by the print map (with suffix: the first of the
    // band placements 0, 1, 2 the page has), then by the extra map. Each transfer that fails is skipped.
    void MapDB2PPD(qor::TDoc& Page, bool WithSuffix);

    TLinkedQuery& LinkedQuery;
    TDesignForm& DesignForm;
    bool ResourceLoaded = false;
    bool InProcess = false;
    bool BreakRequested = false;
    bool ShowBlank = true;

  protected:
    // A file named by the definition, in the profile's folder.
    QString ResourceFile(const QString& Name) const;
    void LoadStyles(bool ClearFirst);
};

class TPrintMapperNotRes : public TPrintMapper {
  public:
    using TPrintMapper::TPrintMapper;
    void LoadDoc() override;
    void DoMapFlds() override;
};

class TPrintMapperSDocMByRec : public TPrintMapper {
  public:
    using TPrintMapper::TPrintMapper;
    bool GetIsSyncro() override { return true; }
    void LoadDoc() override;
    void DoMapFlds() override;
    QString FldNameByFieldName(const QString& Name) override;
};

class TPrintMapperCDoc : public TPrintMapper {
  public:
    TPrintMapperCDoc(TLinkedQuery& Query, TDesignForm& Form);
    ~TPrintMapperCDoc() override;
    // The document goes into the template.
    void LoadMapRes() override;
    // The designer's document rolled from the template's bands: without data each band once; with data
    // the head, a group header for each run of equal values of the local key, a data row for every
    // record, and the totals.
    void BuildMDoc(bool MapData);

    std::unique_ptr<qor::TPPUMulDoc> Template;
};

class TPrintMapperCDocMByRec : public TPrintMapperCDoc {
  public:
    using TPrintMapperCDoc::TPrintMapperCDoc;
    bool GetIsSyncro() override { return true; }
    void LoadDoc() override;
    void DoMapFlds() override;
    QString FieldNameByFldName(const QString& Name) override;
    QString FldNameByFieldName(const QString& Name) override;
};

class TPrintMapperCDocMAllRec : public TPrintMapperCDoc {
  public:
    // Takes the master's scrolls to know when the report is to be built again.
    TPrintMapperCDocMAllRec(TLinkedQuery& Query, TDesignForm& Form);
    ~TPrintMapperCDocMAllRec() override;
    void LoadDoc() override;
    void DoMapFlds() override;
    void Print() override;
    void MasterScroll();

    TLinkedQuery* MasterQuery = nullptr;
    bool RebuildNeeded = false;

  private:
    // Printing goes on the printer's paper, not on the screen's virtual sheet.
    void PrintOnPaper(const std::function<void()>& Build);
};
