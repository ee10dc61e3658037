// The multi-page document as scripts and the other packages use it: always active, with at least one
// page after Create, cmdLoad and cmdClear, a current page, and the short command verbs (the same verbs
// with "Self." are the statements of update scripts). A page handle is its index; 0x7FFF is the Default
// document. Page names compare by the framework's name rule, except "Default", which names the Default
// document only in exactly that case. The document also carries its resource-link tools (pictures named
// by file path or by "@" resource reference) and a print job that prints the current page.
#pragma once

#include "framework/multidoc/MultiDoc.h"

#include "platform/rtl/StringList.h"

#include <memory>

class TPPUPrinter;

namespace qor {

class TDocDraw;

class TPPUMulDoc : public TMultiDoc {
  public:
    static constexpr int kDefaultHandle = 0x7FFF;

    // One unnamed page, current.
    TPPUMulDoc();
    ~TPPUMulDoc() override;

    // Load, then one unnamed page when the file gave none; page 0 current.
    void cmdLoad(const QString& fileName);
    void cmdSave(const QString& fileName);
    void cmdClear();

    // A new empty page at the end (the name may repeat one); its handle.
    int cmdCDP(const QString& name);
    void cmdDDP(const QString& name);
    void cmdSDP(const QString& name);
    void cmdRDP(const QString& name, const QString& newName);
    // 0x7FFF for "Default"; else the page's index, -1 when there is none.
    int cmdDPH(const QString& name) const;
    // Empty for an invalid handle and for 0x7FFF.
    QString cmdDPN(int handle) const;
    int cmdDPC() const { return GetCount(); }
    // "Properties" for the Default document, empty when the current handle names no page.
    QString cmdDPS() const;
    int cmdHDPS() const { return current_; }
    // An invalid handle makes the current page -1.
    void cmdHSDP(int handle);
    // Invalid handles are ignored. A current handle no longer below the page count becomes 0.
    void cmdHDDP(int handle);
    void cmdHRDP(int handle, const QString& newName);
    void cmdProperties() { current_ = kDefaultHandle; }
    // The Default document for 0x7FFF, nullptr for a negative handle or a page that is not there.
    TDoc* GetPage();

    // The print job: cmdBeginPrint starts it on a new renderer, each cmdPrint prints the current page on
    // a sheet of its own, shifted by the given centimetres, and cmdEndPrint ends it. cmdPrint and
    // cmdEndPrint outside a job are errors naming the command.
    void cmdBeginPrint();
    void cmdPrint(double leftShift, double topShift);
    void cmdEndPrint();

    // Resource list files: a line page + "#" + field + "$" + property + "=" + value for every resource
    // property of every field of every page, Windows-1251, CR LF. Reading one back sets the values of the
    // properties that exist; other lines are skipped.
    void cmdScanResources(const QString& fileName);
    void cmdAcceptResources(const QString& fileName);
    // Every resource reference in "@" form where it lies in a resource folder.
    void cmdMakeResources();
    // The upper-cased resource references of all pages, sorted, each once.
    void cmdRequestResourcesList(rtl::StringList& list);
    void cmdRequestResources(const QString& fileName);
    // The update script that turns the document in the file into this one; a script that fails half-way
    // is removed.
    void cmdMakeUpdate(const QString& fileName, const QString& scriptFile);

    // The properties that hold resource references.
    static const QStringList& ResourceProperties();

  private:
    struct PrintJob;
    bool ValidPage(int handle) const { return handle >= 0 && handle < GetCount(); }
    PrintJob& Job(const char* command);
    template <class Visit>
    void ForEachResource(Visit visit);

    int current_ = -1;
    std::unique_ptr<PrintJob> job_;
};

}  // namespace qor
