// The choice of the document kinds of a job: which kinds to convert into an electronic copy (check
// boxes, by group: the customs inspector's "VEZ AR" kinds or the transit kinds), or which one kind to
// print (radio buttons). The choice is remembered in the conversion settings. The kinds chosen are then
// taken from the archive browser into a job's tree, a declaration with the documents linked to it.
#pragma once

#include "model/linkeddocs/Docs.h"
#include "ui/kit/HelpBtnForm.h"

#include <QStringList>

#include <memory>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

class TfrmGetCvDocument : public THelpBtnForm {
    Q_OBJECT
  public:
    static constexpr int cmConvert = 1, cmPrint = 2;
    TfrmGetCvDocument(QWidget* owner, int mode);

    // The remembered group (in conversion) and the list of its kinds, each ticked as remembered, or all
    // ticked when allTicked.
    bool InitTypes(bool allTicked);
    // The tree of the ticked kinds' documents chosen in the archive browser, a declaration's linked
    // documents under it; none when nothing (or, printing, more than one kind) is ticked, or the user
    // gave up on a choice.
    std::unique_ptr<TDocs> CollectDocs(bool printMode);
    // The documents of every other ticked kind linked to the declaration's identity at the index, put
    // under the declaration's entry; a kind without any is asked about (TfrmConvert) unless skipAll.
    // False when the user cancels the job.
    bool CollectDocsOfKind(TDoc& declaration, int identIndex, bool& skipAll, bool moreToCome);
    // Shows the window: QDialog::Accepted on OK; the choice is remembered at closing.
    int ShowModal();

    int Mode() const { return mode_; }
    // The list's external codes, in order, and whether each is ticked.
    int ItemCode(int row) const;
    bool ItemTicked(int row) const;

    QComboBox* cbTypeDocs = nullptr;
    QListWidget* ListDocs = nullptr;
    QWidget* pnlGroup = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    const QStringList Strings;
    // Closing: the checks and what the window remembers.
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void groupChange();
    void itemChanged(QListWidgetItem* item);
    void addKind(const QString& caption, int code);
    QList<int> tickedRows() const;
    std::unique_ptr<TDoc> entryOf(int code) const;

    int mode_;
    bool allTicked_ = false;
    bool rebuilding_ = false;
};
